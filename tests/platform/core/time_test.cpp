// Game time: the scale, the cap on a long frame, scaled and unscaled clocks, fixed steps,
// and a time scale of 0 holding everything that runs in scaled time.

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

using TimeTest = CoreTest;

struct DeltaCase {
    const char* what;
    float scale;
    double real;
    float delta;
    float unscaledDelta;
};

TEST_F(TimeTest, DeltaIsScaledRealTimeCappedAtAThirdOfASecondReal) {
    const DeltaCase cases[] = {
        {"normal frame", 1, 0.016, 0.016f, 0.016f},
        {"slow motion", 0.5f, 0.1, 0.05f, 0.1f},
        {"paused", 0, 0.1, 0, 0.1f},
        {"long frame is capped", 1, 1.0, 0.333f, 0.333f},
        {"cap is on real time, then scaled", 2, 1.0, 0.666f, 0.333f},
        {"a negative frame counts as none", 1, -0.5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.time().setTimeScale(c.scale);
        e.frame(c.real);
        e.frame(c.real);
        EXPECT_NEAR(e.time().deltaTime(), c.delta, 1e-6);
        EXPECT_NEAR(e.time().unscaledDeltaTime(), c.unscaledDelta, 1e-6);
        EXPECT_NEAR(e.time().time(), 2 * c.delta, 1e-5) << "scaled seconds since start";
        EXPECT_NEAR(e.time().unscaledTime(), 2 * c.unscaledDelta, 1e-5);
        EXPECT_EQ(e.time().frameCount(), 2u);
    }
}

struct StepCase {
    const char* what;
    float scale;
    double real;
    int frames;
    int steps;
};

TEST_F(TimeTest, FixedStepsComeFromAccumulatedScaledTime) {
    const StepCase cases[] = {
        {"one a frame at 50 fps", 1, 0.02, 10, 10},
        {"60 fps for three seconds does not drift", 1, 1.0 / 60, 180, 150},
        {"half speed", 0.5f, 0.02, 10, 5},
        {"paused", 0, 0.02, 10, 0},
        {"capped long frame", 1, 1.0, 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Journal& j = e.addSystem<Journal>();
        e.time().setTimeScale(c.scale);
        float seenDt = -1;
        Recorder& r = e.createObject("A").addComponent<Recorder>();
        r.actions["fixedUpdate"] = [&] { seenDt = e.time().deltaTime(); };
        for (int i = 0; i < c.frames; ++i) e.frame(c.real);
        int steps = 0;
        for (auto& l : j.lines) steps += l == "A.fixedUpdate";
        EXPECT_EQ(steps, c.steps);
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(seenDt, Time::kFixedDelta) << "deltaTime in a step";
        }
        EXPECT_FALSE(e.time().inFixedStep());
    }
}

// A scene that follows another takes its steps on the same frames as in a fresh run: the
// part of a step the last scene left accumulated is dropped with it, so a mission plays the
// same whatever was played before it.
TEST_F(TimeTest, ASceneAfterAnotherStepsOnTheFramesOfAFreshRun) {
    auto stepsPerFrame = [](Engine& e) {
        std::vector<uint64_t> steps;
        for (int i = 0; i < 30; ++i) {
            const uint64_t before = e.time().fixedStepCount();
            e.frame(1.0 / 60);
            steps.push_back(e.time().fixedStepCount() - before);
        }
        return steps;
    };
    Engine fresh;
    fresh.createObject("A");
    const std::vector<uint64_t> expected = stepsPerFrame(fresh);

    Engine played;
    played.createObject("Before");
    for (int i = 0; i < 7; ++i) played.frame(1.0 / 60);  // leaves part of a step over
    played.clearScene();
    played.createObject("A");
    EXPECT_EQ(stepsPerFrame(played), expected);
}

Routine scaledWait(Journal& j) {
    co_await waitSeconds(0.5f);
    j.add("scaled.done");
}
Routine realWait(Journal& j) {
    co_await waitRealSeconds(0.5f);
    j.add("real.done");
}

TEST_F(TimeTest, ScaleZeroHoldsScaledWorkAndRealWaitsRunOn) {
    Recorder& r = recorded("A");
    step();
    journal.take();
    engine.time().setTimeScale(0);
    r.invoke("Ping", 0.25f);
    r.startRoutine(scaledWait(journal));
    r.startRoutine(realWait(journal));
    step(10, 0.125);
    EXPECT_EQ(journal.only({"Ping", "fixedUpdate", "done"}), "real.done");
    EXPECT_FLOAT_EQ(engine.time().time(), 1.0f / 60);
    EXPECT_GT(engine.time().unscaledTime(), 1.25f);
    journal.take();

    engine.time().setTimeScale(1);
    step(5, 0.125);
    EXPECT_EQ(journal.only({"Ping", "done"}), "A.Ping scaled.done") << "resumed with the scale";
    EXPECT_NE(journal.only({"fixedUpdate"}), "");
}

}  // namespace
}  // namespace rc::coretest
