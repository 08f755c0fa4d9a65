#pragma once
// The game's clips by name, synthesised once each, in the background or on demand.
//
// With a worker, get() never waits: it hands out the clip at once and the worker fills it
// in (clips asked for jump the queue of those merely expected), so opening the sound
// device costs the first frame nothing and a voice that starts early plays as soon as its
// clip is made. Without a worker (recordings, tests) get() makes the clip before it
// returns, so what is heard never depends on a thread's timing.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/soft_mixer.h"

namespace rc {

class ClipBank {
public:
    /// `background`: make clips on a worker thread instead of in get().
    explicit ClipBank(bool background);
    ~ClipBank();  ///< waits for the clip being made, drops the rest of the queue
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    /// The clip by name (synthClip); with a worker it may not be ready yet.
    std::shared_ptr<const ClipData> get(std::string_view name);
    /// Queues clips to be made in this order after any asked for by get(); without a
    /// worker it does nothing (they are made when first asked for).
    void expect(const std::vector<std::string_view>& names);
    /// Waits until every clip asked for or expected so far is made.
    void waitUntilMade();
    /// Clips made so far.
    size_t madeCount() const;

private:
    std::shared_ptr<ClipData> slot(std::string_view name, bool& fresh);
    void work();

    const bool background_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, made_;
    std::map<std::string, std::shared_ptr<ClipData>, std::less<>> clips_;
    std::deque<std::pair<std::string, std::shared_ptr<ClipData>>> queue_;
    size_t made_count_ = 0;
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;  // last: it starts once everything above is built
};

}  // namespace rc
