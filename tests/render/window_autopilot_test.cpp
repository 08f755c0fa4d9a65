// The autopilot in the window plays on the window session's one Bullet world, installed
// when the session was made: the walker's walk to the excavator takes the same frames and
// ends on the same spot as headless.

#include <sstream>

#include "app/autopilot.h"
#include "app/run_loop.h"
#include "app/session.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics_world.h"
#include "tests/render/client_fixture.h"

namespace rc::render::test {

namespace {
// Mission 5's opening: the walker walks to the excavator's door.
constexpr const char* kWalkToTheDoor =
    "level 5\n"
    "wait 3\n"
    "click button:UIScript.BtnOk\n"
    "walk to \"/LevelsParent/Level 05/DoorEntry\" within 0.6 until active DoorEnable.doorBtn\n";

Vec3 walkerAt(Engine& engine) {
    Object* w = engine.findWithTag("Player");
    return w ? w->transform().position() : Vec3(-1000);
}
}  // namespace

TEST_F(ClientTest, TheWindowAutopilotWalksOnTheWindowsOneBulletWorld) {
    const app::PlanParse plan = app::parsePlan(kWalkToTheDoor, "walk.plan");
    ASSERT_EQ(plan.error, "");
    PhysicsWorld& world = engine().system<PhysicsWorld>();
    const ContactBackend* installed = world.backend();
    ASSERT_NE(dynamic_cast<const BulletBackend*>(installed), nullptr);

    app::PilotHooks hooks;  // as `autopilot --window` plays
    hooks.clientMovesWalker = true;
    hooks.frame = [&](double s) { client_.frame(s); };
    std::ostringstream windowLog;
    const app::AutopilotResult inWindow =
        app::runPlan(client_.session(), plan.plan, windowLog, hooks);
    ASSERT_TRUE(inWindow.success) << inWindow.failure << "\n" << windowLog.str();
    EXPECT_EQ(world.backend(), installed) << "the window's physics was installed again";

    app::Session headless(":memory:", app::buildScenes(), app::Physics::Simulated);
    std::ostringstream headlessLog;
    const app::AutopilotResult alone = app::runPlan(headless, plan.plan, headlessLog);
    ASSERT_TRUE(alone.success) << alone.failure << "\n" << headlessLog.str();
    EXPECT_EQ(inWindow.frames, alone.frames);
    const Vec3 a = walkerAt(engine()), b = walkerAt(headless.engine());
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    EXPECT_GT(glm::length(a - b) + glm::length(a), 1.0f);  // it did walk somewhere
}

}  // namespace rc::render::test
