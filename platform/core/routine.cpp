#include "platform/core/routine.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace rc {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws is a bug in the script; stop the program loudly.
    log(LogLevel::Error, "", "a timed routine threw an exception");
    std::terminate();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = wait;
    if (p.scheduler) {
        const Time& t = p.scheduler->time();
        // Suspended during a frame: not before the next one. Between frames (scene load,
        // a test's set-up): the coming frame is already "next".
        p.wait.frame = t.frameCount() + (t.inFrame() ? 1 : 0);
        if (wait.kind == RoutineWait::Kind::ScaledSeconds) p.wait.until = t.timePrecise() + seconds;
        if (wait.kind == RoutineWait::Kind::RealSeconds)
            p.wait.until = t.unscaledTimePrecise() + seconds;
    }
}

namespace {
detail::WaitAwaiter waitOf(RoutineWait::Kind kind, float seconds,
                           std::function<bool()> condition = {}) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.condition = std::move(condition);
    a.seconds = seconds;
    return a;
}
}  // namespace

detail::WaitAwaiter waitSeconds(float seconds) {
    return waitOf(RoutineWait::Kind::ScaledSeconds, seconds);
}
detail::WaitAwaiter waitRealSeconds(float seconds) {
    return waitOf(RoutineWait::Kind::RealSeconds, seconds);
}
detail::WaitAwaiter waitFrame() {
    return waitOf(RoutineWait::Kind::Frame, 0);
}
detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return waitOf(RoutineWait::Kind::Until, 0, std::move(condition));
}

}  // namespace rc
