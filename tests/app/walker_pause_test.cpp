// The player on foot in a real mission: the walk key walks the walker on the mission's
// Bullet world, a paused mission holds it still with the key still down, and resuming walks
// on.

#include <gtest/gtest.h>

#include <string>

#include "app/run_loop.h"
#include "app/session.h"
#include "platform/input/input_mapper.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

TEST(WalkerInTheMission, APausedMissionHoldsTheWalkerAndResumingWalksOn) {
    Session session(":memory:", buildScenes(), Physics::Simulated);
    std::string error;
    ASSERT_TRUE(session.startLevel(5, error)) << error;  // mission 5 begins on foot
    rc::Engine& engine = session.engine();
    engine.system<rc::UiSystem>().setScreenSize({1280, 720});
    rc::InputMapper input;
    RunLoop loop(session, [&](double seconds) {
        input.beforeFrame(engine);
        session.frame(seconds);
    });
    auto run = [&](double seconds) {
        StopRules rules;
        rules.frames = RunLoop::framesIn(seconds);
        loop.run(rules);
    };
    auto tap = [&](rc::Action a) {
        input.setAction(engine, a, true);
        loop.frame();
        input.setAction(engine, a, false);
        loop.frame();
    };
    rc::Object* walker = engine.findWithTag("Player");
    ASSERT_NE(walker, nullptr);
    auto at = [&] { return walker->transform().position(); };
    auto flat = [](rc::Vec3 a, rc::Vec3 b) {
        return glm::length(rc::Vec3(a.x - b.x, 0, a.z - b.z));
    };

    run(3);
    tap(rc::Action::Confirm);  // the objective's OK starts the mission
    run(0.5);
    ASSERT_EQ(engine.time().timeScale(), 1);
    const rc::Vec3 start = at();
    input.setAction(engine, rc::Action::Accelerate, true);
    run(1);
    EXPECT_GT(flat(at(), start), 2.0f) << "a second of the walk key at 3 m/s";
    EXPECT_LT(flat(at(), start), 3.2f);

    tap(rc::Action::Pause);
    ASSERT_EQ(engine.time().timeScale(), 0) << "the pause key did not pause the mission";
    ASSERT_TRUE(input.held(rc::Action::Accelerate));
    const rc::Vec3 paused = at();
    run(1);
    EXPECT_EQ(at(), paused) << "the walker walked in a paused mission";

    tap(rc::Action::Pause);  // the pause dialog's Resume
    ASSERT_EQ(engine.time().timeScale(), 1);
    run(0.5);
    EXPECT_GT(flat(at(), paused), 0.8f) << "resuming did not walk on";
}

}  // namespace
}  // namespace app
