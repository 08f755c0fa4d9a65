#pragma once
// The Bullet tests' world: an engine whose physics world runs on Bullet, a flat ground,
// builders for boxes, bodies and triggers, and the contact log of the physics tests. The
// replays, which run one scene two ways (a shortcut on and off) and compare the runs bit for
// bit, build their scenes on it too and record its bodies.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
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

struct BulletScene {
    BulletScene() {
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
    /// A box collider object at world position `at`, under `parent` if given; a listener
    /// logs what it hears.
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
    /// The same with a dynamic rigid body, listed in `bodies`.
    Rigidbody& body(Object& o, float mass = 1, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        bodies.push_back(&rb);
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
    /// What the log heard, each line followed by a space; the log is kept.
    std::string heard() const {
        std::string all;
        for (const std::string& l : log) all += l + " ";
        return all;
    }
    /// Appends every listed body's pose, velocities and sleep, as bits.
    void recordBodies(std::vector<uint32_t>& out) const {
        for (const Rigidbody* rb : bodies) {
            const Vec3 p = rb->transform().position();
            const Quat q = rb->transform().rotation();
            for (float f :
                 {p.x, p.y, p.z, q.w, q.x, q.y, q.z, rb->velocity.x, rb->velocity.y, rb->velocity.z,
                  rb->angularVelocity.x, rb->angularVelocity.y, rb->angularVelocity.z})
                out.push_back(std::bit_cast<uint32_t>(f));
            out.push_back(bullet->isAsleep(*rb));
        }
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
    BulletBackend* bullet = nullptr;
    std::vector<std::string> log;
    std::vector<Rigidbody*> bodies;  // those made by body()
};

class BulletTest : public ::testing::Test, public BulletScene {};

}  // namespace rc::phystest
