#include "platform/anim/path_mover.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace rc {
namespace {

constexpr double kFrame = 0.125;

class PathMoverTest : public ::testing::Test {
protected:
    PathMoverTest() { resetProcessState(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    /// A car at the origin driving at 4 m/s (half a metre a frame) through the points.
    PathMover& car(const std::vector<Vec3>& points, bool loop = true) {
        Object& path = engine.createObject("Path");
        Object& obj = engine.createDormant("TrafficCar");
        auto& m = obj.addComponent<PathMover>();
        for (size_t i = 0; i < points.size(); ++i) {
            Object& wp = engine.createObject("wp" + std::to_string(i), &path);
            wp.transform().setPosition(points[i]);
            m.waypoints.push_back(wp.ref());
        }
        m.speed = 4;
        m.loop = loop;
        engine.wake(obj);
        return m;
    }
    static void expectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4);
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
        EXPECT_NEAR(actual.z, expected.z, 1e-4);
    }

    Engine engine;
};

TEST_F(PathMoverTest, FollowsTheWaypointsFacingTheWayItGoes) {
    PathMover& m = car({{5, 0, 0}, {5, 0, 5}});
    Transform& tf = m.transform();
    frames(4);
    expectNear(tf.position(), {2, 0, 0});
    expectNear(tf.forward(), {1, 0, 0});
    frames(8);  // 6 m: past the corner by one metre
    expectNear(tf.position(), {5, 0, 1});
    expectNear(tf.forward(), {0, 0, 1});
    EXPECT_EQ(m.currentWaypoint(), 1u);
}

// Traffic stops (with no time limit) while something is in front of it and drives on from
// the same point when it has gone.
TEST_F(PathMoverTest, PauseHoldsWithoutTimeLimitAndResumeGoesOnFromTheSamePoint) {
    PathMover& m = car({{10, 0, 0}, {10, 0, 10}});
    Transform& tf = m.transform();
    frames(6);
    expectNear(tf.position(), {3, 0, 0});
    m.pause();
    EXPECT_TRUE(m.isPaused());
    for (int i = 0; i < 100; ++i) engine.frame(0.3);  // half a minute: no limit runs out
    expectNear(tf.position(), {3, 0, 0});
    m.resume();
    EXPECT_FALSE(m.isPaused());
    frames(2);
    expectNear(tf.position(), {4, 0, 0});
    EXPECT_EQ(m.currentWaypoint(), 0u);

    // By name, as a trigger script would reach it.
    PathMover::type().method("pause")->call(m, {});
    frames(4);
    expectNear(tf.position(), {4, 0, 0});
    PathMover::type().method("resume")->call(m, {});
    frames(2);
    expectNear(tf.position(), {5, 0, 0});
}

TEST_F(PathMoverTest, EndOfPathLoopsOrStops) {
    struct Case {
        bool loop;
        Vec3 after28Frames;  // 14 m: the 12 m path, then 2 m back toward the first point
        bool finished;
    };
    const Case cases[] = {
        {true, {1.4142136f, 0, 2.5857864f}, false},
        {false, {0, 0, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        engine.clearScene();
        PathMover& m = car({{4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, c.loop);
        frames(28);
        expectNear(m.transform().position(), c.after28Frames);
        EXPECT_EQ(m.finished(), c.finished);
    }
}

TEST_F(PathMoverTest, PausedGameDestroyedAndMissingWaypointsAreSafe) {
    PathMover& m = car({{4, 0, 0}, {4, 0, 4}});
    engine.time().setTimeScale(0);
    frames(10);
    expectNear(m.transform().position(), {0, 0, 0});
    engine.time().setTimeScale(1);

    engine.destroy(*engine.findPath("/Path/wp0"));
    frames(2);  // the destroyed point is skipped: heads straight for (4, 0, 4)
    const Vec3 p = m.transform().position();
    EXPECT_NEAR(p.x, p.z, 1e-4);
    EXPECT_GT(p.x, 0.0f);

    engine.destroy(*engine.findPath("/Path"));
    frames(2);
    const Vec3 still = m.transform().position();
    frames(4);
    EXPECT_EQ(m.transform().position(), still);

    engine.clearScene();
    PathMover& empty = car({});
    frames(4);
    EXPECT_EQ(empty.transform().position(), Vec3(0, 0, 0));
}

TEST_F(PathMoverTest, WaypointsAtOneSpotDoNotSpin) {
    PathMover& m = car({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    frames(3);
    EXPECT_EQ(m.transform().position(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace rc
