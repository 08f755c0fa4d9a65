// The player on foot: keys, a pad and the on-screen stick only set the walker's wanted
// walk; its controller moves it on the engine's physics steps, in scaled time.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/input/input_mapper.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/walker_controller.h"
#include "platform/services/joystick.h"
#include "platform/ui/ui_system.h"

namespace rc {
namespace {

struct WalkCase {
    const char* name;
    float timeScale;
    std::vector<Action> keys;  // held for the whole second
    Vec2 stick;                // the on-foot stick's deflection (horizontal, vertical)
    bool controller;           // the walker has an enabled WalkerController
    float metres;              // walked in one real second
    float degrees;             // turned to the right in it
};

class WalkerInput : public ::testing::TestWithParam<WalkCase> {
protected:
    WalkerInput() {
        resetProcessState();
        engine.addSystem<PhysicsWorld>();  // no backend: the walker walks on its plane
        engine.addSystem<UiSystem>(engine);
    }
    Engine engine;
    InputMapper input;
};

TEST_P(WalkerInput, MovesByTheEngineStepsOnly) {
    const WalkCase& c = GetParam();
    Object& walker = engine.createObject("ThirdPerson");
    walker.setTag("Player");
    auto& wc = walker.addComponent<WalkerController>();
    wc.setEnabled(c.controller);
    Object& pad = engine.createObject("Move");
    auto& stick = pad.addComponent<Joystick>();
    stick.target = walker.ref();
    engine.time().setTimeScale(c.timeScale);
    for (Action a : c.keys) input.setAction(engine, a, true);
    for (int f = 0; f < 60; ++f) {
        if (c.stick.x != 0 || c.stick.y != 0) stick.setAxes(c.stick.x, c.stick.y);
        input.beforeFrame(engine);
        engine.frame(1.0 / 60);
    }
    const Vec3 at = walker.transform().position();
    EXPECT_NEAR(glm::length(at), c.metres, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-6f);
    EXPECT_NEAR(walker.transform().eulerAngles().y, c.degrees, 1e-2f);
}

const WalkCase kWalkCases[] = {
    {"ForwardKeyAtFullTime", 1, {Action::Accelerate}, {0, 0}, true, 3, 0},
    {"ForwardKeyWhilePaused", 0, {Action::Accelerate}, {0, 0}, true, 0, 0},
    {"ForwardKeyAtHalfTime", 0.5f, {Action::Accelerate}, {0, 0}, true, 1.5f, 0},
    {"StickFullForward", 1, {}, {0, 1}, true, 3, 0},
    {"StickHalfForward", 1, {}, {0, 0.5f}, true, 1.5f, 0},
    {"RightKeyTurnsOnTheSpot", 1, {Action::SteerRight}, {0, 0}, true, 0, 120},
    {"StickRightWhilePaused", 0, {}, {1, 0}, true, 0, 0},
    {"KeyAndStickTogetherKeepFullPace", 1, {Action::Accelerate}, {0, 1}, true, 3, 0},
    {"BackKeyAgainstTheStickStandsStill", 1, {Action::Brake}, {0, 1}, true, 0, 0},
    {"DisabledControllerStandsStill", 1, {Action::Accelerate}, {0, 1}, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, WalkerInput, ::testing::ValuesIn(kWalkCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Something tagged "Player" that is no walker (a truck's body) is not walked by the keys.
TEST(WalkerInputPlain, AnObjectWithoutAControllerIsNotWalked) {
    resetProcessState();
    Engine engine;
    engine.addSystem<PhysicsWorld>();
    engine.addSystem<UiSystem>(engine);
    Object& body = engine.createObject("Body");
    body.setTag("Player");
    InputMapper input;
    input.setAction(engine, Action::Accelerate, true);
    input.setAction(engine, Action::SteerLeft, true);
    for (int f = 0; f < 30; ++f) {
        input.beforeFrame(engine);
        engine.frame(1.0 / 60);
    }
    EXPECT_EQ(body.transform().position(), Vec3(0, 0, 0));
    EXPECT_NEAR(body.transform().eulerAngles().y, 0, 1e-6f);
}

}  // namespace
}  // namespace rc
