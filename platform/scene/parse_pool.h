#pragma once
// A few threads that run the YAML parses of one scene load. The thread that hands out the
// jobs takes each back as it finishes, in finishing order, so it can start the files a
// finished one names at once instead of waiting for a whole round. Heavier jobs start
// first; threads are started only as jobs wait for one, up to the given count.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace rc {

class ParsePool {
public:
    explicit ParsePool(size_t maxThreads);
    /// Drops the jobs not yet started, waits for the running ones and joins the threads.
    ~ParsePool();
    ParsePool(const ParsePool&) = delete;
    ParsePool& operator=(const ParsePool&) = delete;

    /// Queues `job`; `tag` comes back from next() once it has run. Larger `weight` first.
    void submit(std::function<void()> job, size_t weight, void* tag);
    /// Waits for a job to finish and returns its tag; nullptr once nothing is queued or
    /// running.
    void* next();

    /// A thread count for parsing on this machine.
    static size_t defaultThreads();

private:
    struct Job {
        std::function<void()> run;
        void* tag;
    };
    void work();

    const size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;      // workers: a job arrived or the pool closes
    std::condition_variable finished_;  // next(): a job finished
    std::multimap<size_t, Job, std::greater<>> queued_;
    std::deque<void*> done_;
    size_t running_ = 0;
    size_t idle_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rc
