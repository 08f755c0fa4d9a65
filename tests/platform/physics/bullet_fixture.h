#pragma once
// The Bullet tests' fixture: an engine whose physics world runs on Bullet, a flat ground,
// builders for boxes, bodies and triggers, and the contact log of the physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/physics_fixture.h"

namespace rc::phystest {

class BulletTest : public ::testing::Test {
protected:
    BulletTest() {
        resetProcessState();
        world = &useBulletPhysics(engine.addSystem<PhysicsWorld>());
        bullet = static_cast<BulletBackend*>(world->backend());
    }

    /// A static box whose top face is at y = 0, 2 km square.
    Object& ground() {
        Object& g = engine.createObject("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>().setSize({2000, 1, 2000});
        return g;
    }
    /// A box collider object at `at`; a listener logs what it hears.
    Object& box(std::string name, Vec3 at, Vec3 size = {1, 1, 1}, bool trigger = false,
                Object* parent = nullptr) {
        Object& o = engine.createObject(std::move(name), parent);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        auto& l = o.addComponent<ContactLog>();
        l.log = &log;
        return o;
    }
    /// The same with a dynamic rigid body.
    Rigidbody& body(Object& o, float mass = 1, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        return rb;
    }

    /// `n` frames of one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedDelta);
    }
    void seconds(float s) { steps(static_cast<int>(s * 50 + 0.5f)); }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }
    std::string take() {
        std::string out;
        for (const auto& l : log) out += (out.empty() ? "" : " ") + l;
        log.clear();
        return out;
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
    BulletBackend* bullet = nullptr;
    std::vector<std::string> log;
};

}  // namespace rc::phystest
