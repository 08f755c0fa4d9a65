// The run loop every runner shares: which rule ends a run, after how many frames, and the
// frame a real-time window passes on.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/run_loop.h"
#include "app/session.h"
#include "platform/core/time.h"
#include "platform/services/quit_request.h"

namespace app {
namespace {

struct StopCase {
    const char* name;
    std::optional<long> frames;
    std::optional<double> gameSeconds;
    std::optional<double> simulatedSeconds;
    bool quitRule;
    long quitAt;       // the game asks to quit during this frame (0: never)
    long conditionAt;  // the scene condition holds from this many frames on (0: never)
    long pauseAt;      // the game pauses (time scale 0) during this frame (0: never)
    float timeScale;   // from the start
    Stop stop;         // the rule that ends the run
    long framesRun;    // frames it ran
};

const StopCase kStopCases[] = {
    {"Frames", 5, {}, {}, false, 0, 0, 0, 1, Stop::Frames, 5},
    {"NoFramesAtAll", 0, 1.0, {}, true, 0, 0, 0, 1, Stop::Frames, 0},
    {"OneGameSecondIsSixtyFrames", {}, 1.0, {}, false, 0, 0, 0, 1, Stop::GameSeconds, 60},
    {"GameSecondsBeforeFrames", 100, 0.5, {}, false, 0, 0, 0, 1, Stop::GameSeconds, 30},
    {"FramesBeforeGameSeconds", 20, 0.5, {}, false, 0, 0, 0, 1, Stop::Frames, 20},
    {"HalfTimeTakesTwiceTheFrames", {}, 1.0, {}, false, 0, 0, 0, 0.5f, Stop::GameSeconds, 120},
    {"PausedRunEndsByTheRealClock", {}, 1.0, {}, false, 0, 0, 10, 1, Stop::GameSeconds, 60},
    {"ZeroGameSecondsRunsNone", {}, 0.0, {}, false, 0, 0, 0, 1, Stop::GameSeconds, 0},
    {"SimulatedSecondsCountFixedFrames",
     {},
     {},
     0.5,
     false,
     0,
     0,
     0,
     0.5f,
     Stop::SimulatedSeconds,
     30},
    {"SimulatedSecondsGoOnWhilePaused", {}, {}, 0.5, false, 0, 0, 1, 1, Stop::SimulatedSeconds, 30},
    {"QuitEndsTheRunAfterItsFrame", 100, {}, {}, true, 7, 0, 0, 1, Stop::Quit, 7},
    {"QuitWithoutTheRuleRunsOn", 100, {}, {}, false, 7, 0, 0, 1, Stop::Frames, 100},
    {"ConditionEndsTheRun", 100, 10.0, 10.0, true, 0, 12, 0, 1, Stop::Condition, 12},
    {"ConditionComesFirst", 12, {}, {}, true, 12, 12, 0, 1, Stop::Condition, 12},
    {"QuitBeforeFrames", 7, {}, {}, true, 7, 0, 0, 1, Stop::Quit, 7},
};

class RunLoopStops : public ::testing::TestWithParam<StopCase> {
protected:
    Session session{":memory:", {}};
};

TEST_P(RunLoopStops, EndsByTheFirstRuleThatHolds) {
    const StopCase& c = GetParam();
    rc::Engine& engine = session.engine();
    engine.time().setTimeScale(c.timeScale);
    RunLoop loop(session);
    StopRules rules;
    rules.frames = c.frames;
    rules.gameSeconds = c.gameSeconds;
    rules.simulatedSeconds = c.simulatedSeconds;
    rules.quit = c.quitRule;
    if (c.conditionAt) rules.until = [&] { return loop.frames() >= c.conditionAt; };
    const Stop stop = loop.run(rules, [&] {
        const long next = loop.frames() + 1;
        if (next == c.quitAt) engine.system<rc::QuitRequest>().request();
        if (next == c.pauseAt) engine.time().setTimeScale(0);
    });
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(loop.frames(), c.framesRun);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLoopStops, ::testing::ValuesIn(kStopCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A second run on the same loop counts its rules from where the first one ended, as the
// autopilot's steps do.
TEST(RunLoop, EachRunCountsFromItsOwnStart) {
    Session session(":memory:", {});
    RunLoop loop(session);
    StopRules first;
    first.frames = 10;
    ASSERT_EQ(loop.run(first), Stop::Frames);
    StopRules then;
    then.frames = 5;
    EXPECT_EQ(loop.run(then), Stop::Frames);
    EXPECT_EQ(loop.frames(), 15);
    then = {};
    then.simulatedSeconds = 0.25;
    EXPECT_EQ(loop.run(then), Stop::SimulatedSeconds);
    EXPECT_EQ(loop.frames(), 30);
    EXPECT_DOUBLE_EQ(loop.simulatedSeconds(), 0.5);
}

// The window draws its screenshot on the frame the loop says is the last: that must be the
// frame after which the run has ended, playing or paused.
TEST(RunLoop, TheFrameForeseenAsLastIsTheOneThatEndsTheRun) {
    for (const long pauseAt : {0L, 20L}) {
        Session session(":memory:", {});
        RunLoop loop(session);
        StopRules rules;
        rules.gameSeconds = 1.0;
        long foreseen = -1;
        while (loop.check(rules) == Stop::Running) {
            if (loop.frames() + 1 == pauseAt) session.engine().time().setTimeScale(0);
            if (loop.endsAfter(rules, kFrameSeconds)) {
                EXPECT_EQ(foreseen, -1) << "foreseen twice, paused at " << pauseAt;
                foreseen = loop.frames() + 1;
            }
            loop.frame();
        }
        EXPECT_EQ(foreseen, loop.frames()) << "paused at " << pauseAt;
        EXPECT_EQ(loop.frames(), 60) << "paused at " << pauseAt;
    }
}

TEST(RunLoop, FramesInRoundsToTheNearestFrame) {
    EXPECT_EQ(RunLoop::framesIn(120), 7200);
    EXPECT_EQ(RunLoop::framesIn(0.5), 30);
    EXPECT_EQ(RunLoop::framesIn(0.1), 6);
    EXPECT_EQ(RunLoop::framesIn(0.105), 6);
    EXPECT_EQ(RunLoop::framesIn(0.11), 7);
    EXPECT_EQ(RunLoop::framesIn(0), 0);
}

// A real-time frame is capped where the engine caps it, so a stall the engine would cut
// short is not cut shorter by the window.
TEST(RunLoop, ARealFrameIsCappedAsTheEngineCapsIt) {
    struct {
        double measured, passed;
    } const cases[] = {
        {1.0 / 60, 1.0 / 60},           {0.2, 0.2},  // a long frame the engine still takes whole
        {0.5, rc::Time::kMaxFrameReal}, {0.0, 1e-4}, {-1.0, 1e-4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(realFrameSeconds(c.measured), c.passed) << c.measured;
}

}  // namespace
}  // namespace app
