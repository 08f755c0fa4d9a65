// Bullet's passes over the objects, walked over lists that leave out the resting static
// colliders and triggers, give what Bullet's own walks over every object give: for each way
// a sleeping body wakes (or stays asleep), the same poses, velocities, sleep and contact
// reports, step by step and bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/bullet_backend.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

/// One scene on its own engine: a ground, a slab with a resting rock on it, a far rock,
/// and a row of kerbs and triggers beside them (the objects the passes leave out).
struct Scene : BulletScene {
    explicit Scene(bool walkEverything) {
        bullet->setWalkEverything(walkEverything);
        box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        slab = &box("Slab", {0, 0.25f, 0}, {2, 0.5f, 2});
        rock = &body(box("Rock", {0, 1.05f, 0}), 10);
        far = &body(box("Far", {30, 0.55f, 0}), 10);
        for (int i = 0; i < 8; ++i) {
            box("Kerb", {-10.0f + 2.5f * i, 0.5f, 6}, {1, 1, 1});
            box("Zone", {-10.0f + 2.5f * i, 3, -6}, {1, 1, 1}, true);
        }
    }

    Object* slab = nullptr;
    Rigidbody* rock = nullptr;
    Rigidbody* far = nullptr;
};

TEST(BulletPasses, EachWayASleepingBodyWakesGivesWhatBulletsOwnWalksGive) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;  // before the scene settles
        std::function<void(Scene&)> act;    // once the rocks sleep
        bool wakes;                         // the rock wakes in the steps that follow
    };
    const Case cases[] = {
        {"a body dropped on it", nullptr,
         [](Scene& r) {
             r.body(r.box("Dropped", {0, 3, 0}), 10);
         },
         true},
        {"a vehicle driving into it",
         [](Scene& r) {
             Object& v = r.box("Vehicle", {0, 1.6f, -6}, {2.6f, 2, 6});
             r.body(v, 8000);
             v.addComponent<DrivingController>();
         },
         [](Scene& r) {
             r.engine.find("Vehicle")->getComponent<DrivingController>()->throttleInput = 1;
         },
         true},
        {"a script moving it", nullptr,
         [](Scene& r) {
             r.rock->transform().setPosition({0.3f, 1.5f, 0});
         },
         true},
        {"a push", nullptr,
         [](Scene& r) {
             r.rock->velocity = {3, 1, 0};
         },
         true},
        {"a kinematic body moved against it",
         [](Scene& r) {
             r.body(r.box("Pusher", {1.6f, 1.05f, 0}), 10).isKinematic = true;
         },
         [](Scene& r) {
             r.engine.find("Pusher")->transform().setPosition({0.95f, 1.05f, 0});
         },
         true},
        {"a trigger placed over it", nullptr,
         [](Scene& r) {
             r.engine.find("Zone")->transform().setPosition({0, 1.05f, 0});
         },
         false},
        {"the slab under it destroyed", nullptr, [](Scene& r) { r.engine.destroy(*r.slab); }, true},
        {"a kerb moved against it", nullptr,
         [](Scene& r) {
             r.engine.find("Kerb")->transform().setPosition({0.9f, 1.05f, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> traces[2];
        std::string logs[2];
        for (int everything = 0; everything < 2; ++everything) {
            Scene r(everything != 0);
            if (c.setUp) c.setUp(r);
            r.steps(150);
            ASSERT_TRUE(r.bullet->isAsleep(*r.rock) && r.bullet->isAsleep(*r.far));
            r.log.clear();
            c.act(r);
            bool woke = false;
            for (int i = 0; i < 120; ++i) {
                r.steps(1);
                woke = woke || !r.bullet->isAsleep(*r.rock);
                r.recordBodies(traces[everything]);
            }
            EXPECT_EQ(woke, c.wakes);
            EXPECT_TRUE(r.bullet->isAsleep(*r.far)) << "woken from far away";
            logs[everything] = r.heard();
        }
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_FALSE(logs[0].empty());
    }
}

}  // namespace
}  // namespace rc::phystest
