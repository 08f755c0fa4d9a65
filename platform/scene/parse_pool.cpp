#include "platform/scene/parse_pool.h"

#include <algorithm>
#include <cstdlib>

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

namespace {

// A thread's allocations come from a heap of its own, which the C library grows a page at
// a time, each step a system call that holds up every other thread's page faults: a few
// thousand of them in a parse that fills an empty cache. Taking and giving back a few
// megabytes in large blocks first grows it in a few dozen steps; what is given back stays
// usable without another call.
void growThreadHeap() {
    constexpr size_t kBlock = 96 * 1024;  // under the C library's default mmap threshold
    constexpr size_t kBlocks = 48;        // about what one worker's parses take
    void* blocks[kBlocks];
    for (void*& b : blocks) {
        b = std::malloc(kBlock);
        // Keep the compiler from leaving out a block that is never used.
        asm volatile("" : : "r"(b) : "memory");
    }
    for (void* b : blocks) std::free(b);
}

}  // namespace

void ParsePool::work() {
    growThreadHeap();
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
