#include "platform/scene/parse_pool.h"

#include <algorithm>

namespace rc {

ParsePool::ParsePool(size_t maxThreads) : maxThreads_(std::max<size_t>(1, maxThreads)) {}

ParsePool::~ParsePool() {
    {
        std::unique_lock lock(mutex_);
        queued_.clear();
        finished_.wait(lock, [&] { return running_ == 0; });
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

size_t ParsePool::defaultThreads() {
    // Beyond a handful the parses mostly wait on each other's memory growth.
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void ParsePool::submit(std::function<void()> job, size_t weight, void* tag) {
    std::lock_guard lock(mutex_);
    queued_.emplace(weight, Job{std::move(job), tag});
    if (idle_ < queued_.size() && threads_.size() < maxThreads_) {
        ++idle_;  // counted from its start, so the next job does not start another for it
        threads_.emplace_back([this] { work(); });
    } else {
        wake_.notify_one();
    }
}

void* ParsePool::next() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return !done_.empty() || (queued_.empty() && running_ == 0); });
    if (done_.empty()) return nullptr;
    void* tag = done_.front();
    done_.pop_front();
    return tag;
}

void ParsePool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || !queued_.empty(); });
        if (queued_.empty()) return;  // closing
        Job job = std::move(queued_.begin()->second);
        queued_.erase(queued_.begin());
        --idle_;
        ++running_;
        lock.unlock();
        job.run();
        lock.lock();
        --running_;
        ++idle_;
        done_.push_back(job.tag);
        finished_.notify_all();
    }
}

}  // namespace rc
