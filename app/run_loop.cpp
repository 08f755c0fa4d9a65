/*
 * Steps a session frame by frame and decides when a run is over. The loop asks the stop rules
 * first, then runs one frame through the given callback or straight on the session, and counts it.
 * The rules read that count and the engine's clocks, so frames run outside the loop through the
 * same object count too.
 */
#include "app/run_loop.h"

#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "platform/core/time.h"
#include "platform/services/quit_request.h"

namespace app {

namespace {
// Game seconds that reach the limit this closely count as reached: 60 frames of 1/60 s add
// up to a hair under a second.
constexpr double kSecondsSlack = 1e-9;
}  // namespace

double realFrameSeconds(double measured) {
    return std::clamp(measured, 1e-4, static_cast<double>(rc::Time::kMaxFrameReal));
}

RunLoop::RunLoop(Session& session, Frame frame) : session_(&session), frame_(std::move(frame)) {}

void RunLoop::frame(double seconds) {
    if (frame_)
        frame_(seconds);
    else
        session_->frame(seconds);
    ++frames_;
}

Stop RunLoop::run(const StopRules& rules, const std::function<void()>& beforeFrame,
                  const std::function<void()>& afterFrame) {
    const long since = frames_;
    for (;;) {
        // Checking before the frame means a run limited to 0 frames returns without running one.
        if (const Stop stop = check(rules, since); stop != Stop::Running) return stop;
        if (beforeFrame) beforeFrame();
        frame();
        if (afterFrame) afterFrame();
    }
}

Stop RunLoop::check(const StopRules& rules, long since) const {
    if (rules.until && rules.until()) return Stop::Condition;
    rc::Engine& engine = session_->engine();
    if (rules.quit && engine.system<rc::QuitRequest>().requested()) return Stop::Quit;
    if (rules.frames && frames_ - since >= *rules.frames) return Stop::Frames;
    if (rules.gameSeconds) {
        const rc::Time& time = engine.time();
        if (time.timePrecise() >= *rules.gameSeconds - kSecondsSlack) return Stop::GameSeconds;
        // At time scale 0 the game clock stands still and could not reach the limit, so the
        // unscaled clock is compared instead.
        if (time.timeScale() == 0 && time.unscaledTimePrecise() >= *rules.gameSeconds)
            return Stop::GameSeconds;
    }
    // The limit counts from the run's own start: with `since` 60 and a limit of 2 s, the run ends
    // near frame 180, at 3 s in total.
    if (rules.simulatedSeconds &&
        simulatedSeconds() >= static_cast<double>(since) * kFrameSeconds + *rules.simulatedSeconds)
        return Stop::SimulatedSeconds;
    return Stop::Running;
}

bool RunLoop::endsAfter(const StopRules& rules, double seconds, long since) const {
    if (rules.frames && frames_ + 1 - since >= *rules.frames) return true;
    if (!rules.gameSeconds) return false;
    const rc::Time& time = session_->engine().time();
    // Uses the engine's cap on a frame, so a long stall does not predict more time than will pass.
    const double real = std::min(seconds, static_cast<double>(rc::Time::kMaxFrameReal));
    if (time.timePrecise() + real * time.timeScale() >= *rules.gameSeconds - kSecondsSlack)
        return true;
    return time.timeScale() == 0 && time.unscaledTimePrecise() + real >= *rules.gameSeconds;
}

long RunLoop::framesIn(double seconds) {
    return std::lround(seconds / kFrameSeconds);
}

}  // namespace app
