#pragma once
// Delayed calls (by method name) and timed routines, run in the frame's routine phase.
//
// Delayed calls run in scaled time and are dropped when their component is destroyed;
// they keep running while the object is inactive. Routines stop when their component's
// object is deactivated or destroyed. Work scheduled during the routine phase waits for
// the next frame's, so a zero wait never spins.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"

namespace rc {

class Component;
class Time;
struct MethodInfo;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Returns false if the component has no such method without arguments.
    bool invoke(Component& c, std::string_view method, float delaySeconds);
    void cancelInvoke(const Component& c, std::string_view method = {});
    bool isInvoking(const Component& c, std::string_view method) const;
    size_t pendingInvokes() const { return invokes_.size(); }

    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(Component& owner);
    size_t runningRoutines() const;

    /// The routine phase: due delayed calls in due order, then due routine steps.
    void run();
    /// Destroys every routine and drops every call (engine shutdown, scene change).
    void clear();

    const Time& time() const { return time_; }

private:
    struct Invoke {
        std::weak_ptr<Component> target;
        const MethodInfo* method;
        std::string name;
        double due;
        uint64_t seq;
        bool cancelled = false;
    };
    struct Entry {
        RoutineId id;
        std::weak_ptr<Component> owner;
        Component* ownerRaw;
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;
        bool done = false;
        uint64_t startedFrame = 0;
    };
    void resume(Entry& e);
    bool due(const Entry& e) const;
    void finish(Entry& e);
    void compact();

    const Time& time_;
    std::vector<Invoke> invokes_;
    std::vector<Invoke> dueNow_;  // calls being made in this routine phase
    std::vector<std::unique_ptr<Entry>> routines_;
    uint64_t nextSeq_ = 1;
    RoutineId nextRoutine_ = 1;
    bool inRun_ = false;
};

}  // namespace rc
