// What follows Bullet's step: the bodies it moved write their poses back and the triggers
// riding on them follow. The backend writes back only the bodies Bullet had awake in the
// step and places each rider from its body's pose as just written, through a kept chain;
// here each change a script, a driver or a collision can make is played in two identical
// scenes, one on the backend as it is, one on the backend made to write back every body and
// place every rider from its own transform. Step by step and bit for bit, the bodies' poses,
// velocities and sleep, every rider's pose and box in Bullet and the contact reports must be
// the same, and each change must show.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

/// One scene on its own engine: a truck under a yard (a parent of its own), driving past a
/// row of posts and a resting rock, with riders straight under it, on its bed and on a
/// turned arm, one with a center of its own; a cart at the root with a rider and a body of
/// its own on it; a zone over the road.
struct Scene : BulletScene {
    explicit Scene(bool plain) {
        bullet->setWalkEverything(plain);
        box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        yard = &engine.createObject("Yard");
        yard->transform().setPosition({0, 0, -10});
        truck = &box("Truck", {0, 1.6f, -10}, {2.6f, 2, 6}, false, yard);
        bodies.push_back(&truck->addComponent<Rigidbody>());
        bodies.back()->mass = 8000;
        driver = &truck->addComponent<DrivingController>();
        driver->kind = "truck";
        driver->awake();
        bed = &engine.createObject("Bed", truck);
        bed->transform().setLocalPosition({0, 1, -1.5f});
        arm = &engine.createObject("Arm", truck);
        arm->transform().setLocalPosition({0, 0.5f, 3});
        arm->transform().setLocalEulerAngles({10, 30, 0});
        rider("Cab", truck, {0, 0, 0}, {2.4f, 1.8f, 5.6f});
        rider("Load", bed, {0, 0, 0}, {2, 1, 2.5f});
        rider("Blade", arm, {0, -0.2f, 1}, {3, 1, 0.6f});
        rider("Nose", truck, {0, 0, 0}, {1, 1, 1})
            .getComponent<Collider>()
            ->setCenter({0.3f, 0.2f, 3.4f});
        cart = &box("Cart", {8, 0.5f, 0}, {1, 1, 2});
        bodies.push_back(&cart->addComponent<Rigidbody>());
        bodies.back()->mass = 50;
        rider("Basket", cart, {0, 0.7f, 0}, {0.8f, 0.4f, 1.2f});
        // A body of its own under the cart's object, written back through the cart's pose.
        Object& flag = box("Flag", {8, 1.15f, 0.6f}, {0.3f, 0.3f, 0.3f}, false, cart);
        bodies.push_back(&flag.addComponent<Rigidbody>());
        bodies.back()->mass = 2;
        rock = &box("Rock", {0.4f, 0.5f, 12}, {1, 1, 1});
        bodies.push_back(&rock->addComponent<Rigidbody>());
        bodies.back()->mass = 300;
        for (int i = 0; i < 6; ++i) box("Post", {4.0f, 1, -6.0f + 5 * i}, {0.5f, 2, 0.5f});
        box("Zone", {0, 1, 20}, {6, 2, 4}, true);
    }

    /// A trigger at `local` under `parent`, riding on its body.
    Object& rider(std::string name, Object* parent, Vec3 local, Vec3 size) {
        Object& o = box(std::move(name), {0, 0, 0}, size, true, parent);
        o.transform().setLocalPosition(local);
        riders.push_back(&o);
        return o;
    }
    /// Destroys `o` (with what is under it) and forgets the bodies and riders that go.
    void destroy(Object& o) {
        const auto goes = [&](const Object& x) { return &x == &o || x.isDescendantOf(o); };
        std::erase_if(bodies, [&](Rigidbody* rb) { return goes(rb->object()); });
        std::erase_if(riders, [&](Object* r) { return goes(*r); });
        engine.destroy(o);
        engine.frame(0);
    }
    /// Every body's pose, velocities and sleep, and every rider's pose and box in Bullet,
    /// as bits.
    void record(std::vector<uint32_t>& out) const {
        recordBodies(out);
        for (const Object* r : riders)
            if (const Collider* c = r->getComponent<Collider>())
                for (float f : bullet->ownPose(*c)) out.push_back(std::bit_cast<uint32_t>(f));
    }

    std::vector<Object*> riders;
    Object* yard = nullptr;
    Object* truck = nullptr;
    Object* bed = nullptr;
    Object* arm = nullptr;
    Object* cart = nullptr;
    Object* rock = nullptr;
    DrivingController* driver = nullptr;
};

TEST(BulletRiders, EachChangeAfterTheStepGivesWhatWritingBackEveryBodyGives) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> act;              // once the truck drives or is parked
        std::function<void(Scene&)> later = nullptr;  // three steps after, if anything
        bool unseenParked = false;                    // moves nothing while the truck is parked
    };
    const Case cases[] = {
        {"driving on", [](Scene&) {}},
        {"the truck brakes to a stop and sleeps",
         [](Scene& s) {
             s.driver->throttleInput = 0;
             s.driver->brakeInput = 1;
         }},
        {"the truck steers into the posts", [](Scene& s) { s.driver->steerInput = 1; }},
        {"the yard moved by a script",
         [](Scene& s) {
             s.yard->transform().setPosition({0.5f, 0, -9});
         }},
        {"the yard turned",
         [](Scene& s) {
             s.yard->transform().setLocalEulerAngles({0, 5, 0});
         }},
        {"the yard scaled",
         [](Scene& s) {
             s.yard->transform().setLocalScale({1.5f, 1.5f, 1.5f});
         }},
        {"the truck put under the root, its world pose kept",
         [](Scene& s) { s.truck->setParent(nullptr); }, nullptr, true},
        {"the truck put under the root, its local pose kept",
         [](Scene& s) { s.truck->setParent(nullptr, false); }},
        {"the bed raised",
         [](Scene& s) {
             s.bed->transform().translate({0, 0.6f, 0});
         }},
        {"the arm turned",
         [](Scene& s) {
             s.arm->transform().rotate({-20, 0, 0});
         }},
        {"the arm stretched",
         [](Scene& s) {
             s.arm->transform().setLocalScale({1, 1, 2});
         }},
        {"the load moved on the bed",
         [](Scene& s) {
             s.riders[1]->transform().translate({0.5f, 0, 0});
         }},
        {"the nose's center moved",
         [](Scene& s) {
             s.riders[3]->getComponent<Collider>()->setCenter({0, 0, 4});
         }},
        {"the load put on the arm", [](Scene& s) { s.riders[1]->setParent(s.arm, false); }},
        {"the blade put on the cart", [](Scene& s) { s.riders[2]->setParent(s.cart, true); }},
        {"the cab deactivated and activated again", [](Scene& s) { s.riders[0]->setActive(false); },
         [](Scene& s) { s.riders[0]->setActive(true); }},
        {"the bed destroyed with its load", [](Scene& s) { s.destroy(*s.bed); }},
        {"the cart made kinematic and pushed once dynamic again, with the flag on it",
         [](Scene& s) { s.bodies[1]->isKinematic = true; },
         [](Scene& s) {
             s.bodies[1]->isKinematic = false;
             s.bodies[1]->velocity = {0, 3, 1};
         }},
        {"the cart pushed by a script",
         [](Scene& s) {
             s.bodies[1]->velocity = {0, 2, 1};
         }},
        {"the cart moved by a script",
         [](Scene& s) {
             s.cart->transform().translate({0, 1, 0});
         }},
        {"the cart made kinematic and moved", [](Scene& s) { s.bodies[1]->isKinematic = true; },
         [](Scene& s) {
             s.cart->transform().translate({0.5f, 0, 0});
         }},
        {"the truck made kinematic and moved", [](Scene& s) { s.bodies[0]->isKinematic = true; },
         [](Scene& s) {
             s.truck->transform().translate({0, 0, 1});
         }},
        {"the truck made kinematic and dynamic again",
         [](Scene& s) { s.bodies[0]->isKinematic = true; },
         [](Scene& s) { s.bodies[0]->isKinematic = false; }},
        {"the truck's rigid body destroyed",
         [](Scene& s) {
             Rigidbody* rb = s.bodies[0];
             s.bodies.erase(s.bodies.begin());
             s.engine.destroy(*rb);
             s.engine.frame(0);
         }},
        {"a new body with a rider dropped on the cart",
         [](Scene& s) {
             Object& crate = s.box("Crate", {8, 3, 0}, {0.6f, 0.6f, 0.6f});
             s.bodies.push_back(&crate.addComponent<Rigidbody>());
             s.bodies.back()->mass = 20;
             s.rider("Lid", &crate, {0, 0.4f, 0}, {0.5f, 0.2f, 0.5f});
         }},
    };
    // Each change is made while the truck drives (its riders move every step anyway) and
    // once it is parked asleep (only what the change moves moves).
    for (const bool parked : {false, true}) {
        std::vector<uint32_t> unchanged;  // what the scene does with no change
        std::string unheard;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (parked ? ", parked" : ", driving"));
            std::vector<uint32_t> traces[2];
            std::string logs[2];
            for (int plain = 0; plain < 2; ++plain) {
                Scene s(plain != 0);
                s.steps(75);  // on its wheels, the rest asleep
                for (size_t i = 1; i < s.bodies.size(); ++i)
                    ASSERT_TRUE(s.bullet->isAsleep(*s.bodies[i]));
                s.driver->throttleInput = 1;
                s.steps(25);
                ASSERT_FALSE(s.bullet->isAsleep(*s.bodies[0]));
                if (parked) {
                    s.driver->throttleInput = 0;
                    s.driver->brakeInput = 1;
                    s.steps(100);
                    s.driver->brakeInput = 0;
                    s.steps(50);
                    ASSERT_TRUE(s.bullet->isAsleep(*s.bodies[0]));
                }
                s.log.clear();
                c.act(s);
                for (int i = 0; i < 150; ++i) {
                    if (i == 3 && c.later) c.later(s);
                    s.steps(1);
                    s.record(traces[plain]);
                }
                logs[plain] = s.heard();
            }
            EXPECT_TRUE(traces[0] == traces[1]) << "the poses differ";
            EXPECT_EQ(logs[0], logs[1]);
            if (unchanged.empty()) {
                unchanged = traces[0];
                unheard = logs[0];
            } else if (!(parked && c.unseenParked)) {
                EXPECT_TRUE(traces[0] != unchanged || logs[0] != unheard)
                    << "the change did not show";
            }
        }
    }
}

}  // namespace
}  // namespace rc::phystest
