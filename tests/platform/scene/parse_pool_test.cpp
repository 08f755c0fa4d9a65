// The pool behind a scene load's parses: every job runs once and comes back to the thread
// that handed it out, the heaviest waiting job goes first, jobs handed out while others
// finish are taken too, and closing never leaves a job running.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/scene/parse_pool.h"

namespace rc {
namespace {

/// Holds jobs until opened.
class Gate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return open_; });
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

int tags[16];

TEST(ParsePool, EveryJobRunsOnceAndComesBackIncludingOnesHandedOutOnTheWay) {
    ParsePool pool(4);
    std::atomic<int> runs[16] = {};
    for (int i = 0; i < 8; ++i) pool.submit([&runs, i] { ++runs[i]; }, 1, &tags[i]);
    std::set<void*> back;
    int followUps = 0;
    while (void* tag = pool.next()) {
        EXPECT_TRUE(back.insert(tag).second) << "a job came back twice";
        // The first two to finish each name one more, as a parsed file names others.
        if (followUps < 2) {
            const int i = 8 + followUps++;
            pool.submit([&runs, i] { ++runs[i]; }, 1, &tags[i]);
        }
    }
    EXPECT_EQ(back.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    EXPECT_EQ(pool.next(), nullptr) << "asking again when all is done";
}

TEST(ParsePool, TheHeaviestWaitingJobGoesFirst) {
    ParsePool pool(1);
    Gate started, gate;
    pool.submit(
        [&] {
            started.open();
            gate.wait();
        },
        1, &tags[0]);
    started.wait();  // the one thread is busy: the rest queue up
    const size_t weights[] = {10, 300, 20, 4000, 5};
    for (int i = 0; i < 5; ++i) pool.submit([] {}, weights[i], &tags[1 + i]);
    gate.open();
    std::vector<void*> order;
    while (void* tag = pool.next()) order.push_back(tag);
    EXPECT_EQ(order,
              (std::vector<void*>{&tags[0], &tags[4], &tags[2], &tags[3], &tags[1], &tags[5]}));
}

TEST(ParsePool, ClosingWaitsForTheRunningJobWithOthersStillQueued) {
    std::atomic<bool> firstDone{false};
    std::atomic<int> others{0};
    Gate started, gate;
    std::thread opener;
    {
        ParsePool pool(1);
        pool.submit(
            [&] {
                started.open();
                gate.wait();
                firstDone = true;
            },
            1, &tags[0]);
        started.wait();
        for (int i = 1; i < 6; ++i) pool.submit([&] { ++others; }, 1, &tags[i]);
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.open();
        });
    }
    EXPECT_TRUE(firstDone) << "closing returned while a job still ran";
    opener.join();
}

}  // namespace
}  // namespace rc
