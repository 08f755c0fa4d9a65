/*
 * Hands out shared clip data by name, creating each entry on first mention. get and expect find
 * entries through slot; with a worker they queue the work, which work() takes from the front, and
 * without one get fills the clip itself. mutex_ guards the map, queue and flags, while finished
 * samples are published through the clip's ready flag.
 */
#include "platform/audio/clip_bank.h"

#include "platform/audio/sound_synth.h"

namespace rc {

namespace {
void fill(ClipData& clip, std::string_view name) {
    clip.samples = synthClip(name);
    // Stored last, with release order, so a thread that sees ready through an acquire load also
    // sees the complete samples.
    clip.ready.store(true, std::memory_order_release);
}
}  // namespace

ClipBank::ClipBank(bool background) : background_(background) {
    if (background_) worker_ = std::thread([this] { work(); });
}

ClipBank::~ClipBank() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, or the worker could test its condition, miss the wake-up and sleep
        // on while join waits.
        quit_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

// The caller must hold mutex_.
std::shared_ptr<ClipData> ClipBank::slot(std::string_view name, bool& fresh) {
    auto it = clips_.find(name);
    fresh = it == clips_.end();
    if (fresh) it = clips_.emplace(std::string(name), std::make_shared<ClipData>()).first;
    return it->second;
}

std::shared_ptr<const ClipData> ClipBank::get(std::string_view name) {
    std::unique_lock lock(mutex_);
    bool fresh = false;
    std::shared_ptr<ClipData> clip = slot(name, fresh);
    (void)fresh;
    if (clip->ready.load(std::memory_order_acquire)) return clip;
    if (!background_) {
        fill(*clip, name);
        ++made_count_;
        return clip;
    }
    // Asked for now: to the front of the queue (moved there if it was only expected).
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->second == clip) {
            queue_.erase(it);
            break;
        }
    // A clip the worker is filling right now is no longer in the queue and gets queued again;
    // work() skips it once it is ready.
    queue_.emplace_front(std::string(name), clip);
    lock.unlock();
    wake_.notify_one();
    return clip;
}

void ClipBank::expect(const std::vector<std::string_view>& names) {
    if (!background_) return;
    {
        std::lock_guard lock(mutex_);
        for (std::string_view name : names) {
            bool fresh = false;
            auto clip = slot(name, fresh);
            if (fresh) queue_.emplace_back(std::string(name), std::move(clip));
        }
    }
    wake_.notify_one();
}

void ClipBank::waitUntilMade() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last clip leaves it before it is made, and busy_ covers
    // that gap.
    made_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

size_t ClipBank::madeCount() const {
    std::lock_guard lock(mutex_);
    return made_count_;
}

void ClipBank::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        auto [name, clip] = std::move(queue_.front());
        queue_.pop_front();
        if (!clip->ready) {
            busy_ = true;
            // Unlocked while synthesising, so get and expect need not wait for a clip to be
            // finished.
            lock.unlock();
            fill(*clip, name);
            lock.lock();
            busy_ = false;
            ++made_count_;
        }
        if (queue_.empty()) made_.notify_all();
    }
}

}  // namespace rc
