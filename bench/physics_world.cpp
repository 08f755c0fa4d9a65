// A mission-sized world on the Bullet backend: 200 static colliders, 50 dynamic rocks,
// 5 driven vehicles and 300 triggers of which 100 overlap something. Measures a whole fixed
// step and, inside it, Bullet's own time; the engine's share is the rest (colliders and
// bodies into Bullet, poses back, pairs out of the manifolds, the contact set and dispatch).
// Two variants, as missions have both: /0 lets the rocks come to rest while the world
// settles, so they sleep through the measured steps as resting bodies do in a mission;
// /1 keeps every rock awake, a script tossing each one up again whenever it lands (as loose
// pieces tumble in a dump truck's bed). `sleeping` counts the resting rocks.
//
// engine_share_pct is the step's time outside Bullet against the time inside it, both
// from the same steps of one run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

class Listener : public rc::Behaviour<Listener> {
public:
    static constexpr const char* kTypeName = "BenchListener";
    static void describe(rc::TypeBuilder<Listener>&) {}
    int heard = 0;
    void onTriggerStay(rc::Collider&) override { ++heard; }
    void onCollisionStay(rc::Collider&) override { ++heard; }
};

rc::Object& boxAt(rc::Engine& e, const char* name, rc::Vec3 at, rc::Vec3 size, bool trigger) {
    rc::Object& o = e.createObject(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<rc::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
}

/// Tosses its rock up again each time it lands, so that it never rests.
class Tosser : public rc::Behaviour<Tosser> {
public:
    static constexpr const char* kTypeName = "BenchTosser";
    static void describe(rc::TypeBuilder<Tosser>&) {}
    rc::Rigidbody* body = nullptr;
    void fixedUpdate() override {
        if (body->velocity.y > -0.05f && body->velocity.y < 0.05f &&
            transform().position().y < 0.5f)
            body->velocity.y = 2.0f;
    }
};

void BM_MissionWorldStep(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    rc::resetProcessState();
    rc::Engine e;
    auto& world = rc::useBulletPhysics(e.addSystem<rc::PhysicsWorld>());
    auto& bullet = static_cast<rc::BulletBackend&>(*world.backend());
    boxAt(e, "Ground", {0, -0.5f, 0}, {600, 1, 600}, false);
    for (int i = 0; i < 199; ++i)  // buildings, kerbs, fences
        boxAt(e, "Static", {-280.0f + 20.0f * (i % 28), 1, 60.0f + 20.0f * (i / 28)}, {4, 2, 4},
              false);
    std::vector<rc::Rigidbody*> bodies;
    for (int i = 0; i < 50; ++i) {  // rocks resting in a heap
        rc::Object& r = boxAt(e, "Rock", {-20.0f + 1.2f * (i % 10), 0.3f, -20.0f + 1.2f * (i / 10)},
                              {0.6f, 0.6f, 0.6f}, false);
        bodies.push_back(&r.addComponent<rc::Rigidbody>());
        bodies.back()->mass = 50;
        if (awake) r.addComponent<Tosser>().body = bodies.back();
    }
    for (int i = 0; i < 5; ++i) {  // vehicles driving in circles
        rc::Object& v = boxAt(e, "Vehicle", {20.0f * i - 40, 1.6f, 20}, {2.6f, 2, 6}, false);
        bodies.push_back(&v.addComponent<rc::Rigidbody>());
        bodies.back()->mass = 8000;
        auto& d = v.addComponent<rc::DrivingController>();
        d.throttleInput = 0.6f;
        d.steerInput = 0.3f;
    }
    for (int i = 0; i < 300; ++i) {
        // The first 100 cover the rock heap; the rest stand alone away from everything.
        const bool overlapping = i < 100;
        const rc::Vec3 at =
            overlapping ? rc::Vec3(-20.0f + 1.2f * (i % 10), 0.3f, -20.0f + 1.2f * (i / 10 % 5))
                        : rc::Vec3(-250.0f + 3.0f * (i % 100), 20, -150.0f - 5.0f * (i / 100));
        rc::Object& t = boxAt(e, "Trigger", at, {1, 1, 1}, true);
        t.addComponent<Listener>();
    }
    for (int i = 0; i < 100; ++i) e.frame(rc::Time::kFixedDelta);  // settle
    bullet.setTiming(true);
    const auto before = bullet.timing();
    // The clock is read around the whole run, not around each frame, so that reading it
    // costs neither side.
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) e.frame(rc::Time::kFixedDelta);
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto& after = bullet.timing();
    const double n = static_cast<double>(after.steps - before.steps);
    const double inBullet = (after.bullet - before.bullet) / n;
    const double whole = total / n;
    state.counters["bullet_us"] = inBullet * 1e6;
    // Where the engine's share goes: the scene into Bullet, poses back, pairs out.
    state.counters["sync_in_us"] = (after.syncIn - before.syncIn) / n * 1e6;
    state.counters["sync_out_us"] = (after.syncOut - before.syncOut) / n * 1e6;
    state.counters["pairs_us"] = (after.pairs - before.pairs) / n * 1e6;
    state.counters["frame_us"] = whole * 1e6;
    state.counters["engine_share_pct"] = 100.0 * (whole - inBullet) / inBullet;
    state.counters["contacts"] = static_cast<double>(world.contacts().size());
    int sleeping = 0;
    for (const rc::Rigidbody* b : bodies) sleeping += bullet.isAsleep(*b);
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_MissionWorldStep)->ArgName("awake")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
