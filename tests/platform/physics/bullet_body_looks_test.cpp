// What the backend does before each step, with its shortcuts (a body nothing touched is passed
// over, the moved objects' lists are kept in a table, a sleeping vehicle asks each body rather
// than the broadphase whether an awake one is in its reach, wheels whose brakes and steering
// stand are not written again) gives what looking at every body every step gives: for each way a
// script or the scene can touch a resting body, the same poses, velocities, sleep and contact
// reports, step by step and bit for bit, and the change shows.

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

/// One scene on its own engine: a ground, a rock resting on it under a cart (an object with
/// no body), a crate of two parts (a child box on its own object), a loose rock, a parked
/// vehicle, a kerb (a static collider) and a second, empty parent.
struct Scene : BulletScene {
    explicit Scene(bool lookAtEverything) {
        bullet->setWalkEverything(lookAtEverything);
        box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        cart = &engine.createObject("Cart");
        cart->transform().setPosition({-4, 0, 0});
        Object& r = box("Rock", {-4, 0.5f, 0});
        r.setParent(cart);
        rock = &body(r, 10);
        Object& c = box("Crate", {0, 0.5f, 0});
        crate = &body(c, 20);
        Object& lid = box("Lid", {0, 1.2f, 0}, {1, 0.4f, 1});
        lid.setParent(&c);
        loose = &body(box("Loose", {4, 0.5f, 0}), 10);
        Object& v = box("Vehicle", {0, 1.6f, 8}, {2.6f, 2, 6});
        vehicle = &body(v, 8000);
        v.addComponent<DrivingController>();
        kerb = &box("Kerb", {8, 0.5f, 0});
        shelf = &engine.createObject("Shelf");
        shelf->transform().setPosition({2, 0, -3});
    }

    /// Every body's pose, velocities and sleep, as bits.
    void record(std::vector<uint32_t>& out) const {
        for (const char* name : {"Rock", "Crate", "Lid", "Loose", "Vehicle", "Kerb"}) {
            const Object* o = engine.find(name);
            if (!o) continue;
            const Vec3 p = o->transform().position();
            const Quat q = o->transform().rotation();
            for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
                out.push_back(std::bit_cast<uint32_t>(f));
            if (const Rigidbody* rb = rigidbodyOn(*o)) {
                for (float f :
                     {rb->velocity.x, rb->velocity.y, rb->velocity.z, rb->angularVelocity.x,
                      rb->angularVelocity.y, rb->angularVelocity.z})
                    out.push_back(std::bit_cast<uint32_t>(f));
                out.push_back(bullet->isAsleep(*rb));
            }
        }
    }

    Object* cart = nullptr;
    Object* shelf = nullptr;
    Object* kerb = nullptr;
    Rigidbody* rock = nullptr;
    Rigidbody* crate = nullptr;
    Rigidbody* loose = nullptr;
    Rigidbody* vehicle = nullptr;
};

TEST(BulletBodyLooks, EachWayABodyIsTouchedGivesWhatLookingAtEveryBodyGives) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> act;  // once everything rests
    };
    const Case cases[] = {
        {"a push",
         [](Scene& s) {
             s.loose->velocity = {2, 1, 0};
         }},
        {"a spin",
         [](Scene& s) {
             s.loose->angularVelocity = {0, 3, 0};
         }},
        {"held kinematic and moved",
         [](Scene& s) {
             s.loose->isKinematic = true;
             s.loose->transform().setPosition({4, 2, 0});
         }},
        {"let go after being held",
         [](Scene& s) {
             s.loose->isKinematic = true;
             s.steps(3);
             s.loose->transform().setPosition({4, 2, 0});
             s.steps(2);
             s.loose->isKinematic = false;
         }},
        {"a lighter body pushed",
         [](Scene& s) {
             s.loose->mass = 1;
             s.loose->velocity = {1, 0, 0};
         }},
        {"gravity turned off and a push up",
         [](Scene& s) {
             s.loose->useGravity = false;
             s.loose->velocity = {0, 1, 0};
         }},
        {"the world's gravity turned sideways",
         [](Scene& s) {
             s.bullet->setGravity({3, -9.81f, 0});
         }},
        {"moved by a script",
         [](Scene& s) {
             s.loose->transform().setPosition({4, 1.5f, 0});
         }},
        {"its parent moved",
         [](Scene& s) {
             s.cart->transform().setPosition({-4, 1, 0});
         }},
        {"taken to another parent", [](Scene& s) { s.rock->object().setParent(s.shelf, false); }},
        {"scaled",
         [](Scene& s) {
             s.loose->transform().setLocalScale({1.5f, 1.5f, 1.5f});
         }},
        {"its rigid body destroyed", [](Scene& s) { s.engine.destroy(*s.crate); }},
        {"a part destroyed", [](Scene& s) { s.engine.destroy(*s.engine.find("Lid")); }},
        {"its object deactivated", [](Scene& s) { s.loose->object().setActive(false); }},
        {"a rigid body added to a kerb",
         [](Scene& s) {
             s.body(*s.kerb, 5).velocity = {0, 2, 0};
         }},
        {"a driving controller added and driven",
         [](Scene& s) { s.loose->object().addComponent<DrivingController>().throttleInput = 1; }},
        {"a body falling beside the parked vehicle, within its wheels' reach",
         [](Scene& s) {
             s.body(s.box("Dropped", {2.1f, 3, 8}), 10);
         }},
        {"the parked vehicle's handbrake pulled, then a push",
         [](Scene& s) {
             s.vehicle->object().getComponent<DrivingController>()->handbrakeInput = 1;
             s.steps(5);
             s.vehicle->velocity = {0, 0, 3};
         }},
        {"the parked vehicle driven",
         [](Scene& s) {
             s.vehicle->object().getComponent<DrivingController>()->throttleInput = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> traces[3];
        std::string logs[3];
        // 0: the shortcuts; 1: every body looked at; 2: the shortcuts, left alone.
        for (int run = 0; run < 3; ++run) {
            Scene s(run == 1);
            s.steps(200);
            ASSERT_TRUE(s.bullet->isAsleep(*s.loose) && s.bullet->isAsleep(*s.rock) &&
                        s.bullet->isAsleep(*s.vehicle));
            s.log.clear();
            if (run != 2) c.act(s);
            for (int i = 0; i < 90; ++i) {
                s.steps(1);
                s.record(traces[run]);
            }
            logs[run] = s.heard();
        }
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_NE(traces[0], traces[2]) << "the change did not show";
    }
}

}  // namespace
}  // namespace rc::phystest

namespace rc::phystest {
namespace {

TEST(BulletBodyLooks, VehiclesDrivingInCirclesAmongRocksGiveWhatLookingAtEveryBodyGives) {
    // Long enough for them to reach top speed (no engine force), meet the rocks and each
    // other, and stand pressed against a wall.
    std::vector<uint32_t> traces[2];
    for (int run = 0; run < 2; ++run) {
        resetProcessState();
        Engine engine;
        auto& world = useBulletPhysics(engine.addSystem<PhysicsWorld>());
        static_cast<BulletBackend*>(world.backend())->setWalkEverything(run == 1);
        const auto box = [&](Vec3 at, Vec3 size) -> Object& {
            Object& o = engine.createObject("Box");
            o.transform().setPosition(at);
            o.addComponent<BoxCollider>().setSize(size);
            return o;
        };
        box({0, -0.5f, 0}, {200, 1, 200});
        box({0, 1, 14}, {40, 2, 1});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            auto& rb =
                box({-6.0f + 1.2f * (i % 6), 0.3f, -4.0f + 1.2f * (i / 6)}, {0.6f, 0.6f, 0.6f})
                    .addComponent<Rigidbody>();
            rb.mass = 50;
            bodies.push_back(&rb);
        }
        for (int i = 0; i < 3; ++i) {
            Object& v = box({8.0f * i - 8, 1.6f, 4}, {2.6f, 2, 6});
            auto& rb = v.addComponent<Rigidbody>();
            rb.mass = 8000;
            bodies.push_back(&rb);
            auto& d = v.addComponent<DrivingController>();
            d.throttleInput = 0.6f + 0.2f * i;
            d.steerInput = i == 2 ? 0.0f : 0.3f;
        }
        for (int step = 0; step < 1500; ++step) {
            engine.frame(Time::kFixedDelta);
            if (step % 10) continue;
            for (const Rigidbody* rb : bodies) {
                const Vec3 p = rb->transform().position();
                for (float f : {p.x, p.y, p.z, rb->velocity.x, rb->velocity.z})
                    traces[run].push_back(std::bit_cast<uint32_t>(f));
            }
        }
    }
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
}  // namespace rc::phystest
