// A headless frame as the scene grows: 500, 2,000, 8,000 and 32,000 objects on the Bullet
// backend, a quarter each of static boxes (kerbs, fences), rocks resting on the ground
// (asleep), triggers standing alone and objects running a small script every frame.
// Nothing moves but the scripts' counters, as in a mission's quiet stretches. Each frame
// takes one fixed step; ns_per_object is the frame's time over the objects, and the
// figures of the four sizes come from one run so they can be quoted as ratios.
// step_ns_per_object is the fixed step's share of it (the physics world's own timing:
// Bullet, the sync in and out, the pairs and their reports) and rest_ns_per_object the
// rest of the frame (starts, updates, the scheduler, late updates, destruction).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

class Ticker : public rc::Behaviour<Ticker> {
public:
    static constexpr const char* kTypeName = "BenchTicker";
    static void describe(rc::TypeBuilder<Ticker>&) {}
    long ticks = 0;
    void update() override { ++ticks; }
};

rc::Object& boxAt(rc::Engine& e, const std::string& name, rc::Vec3 at, rc::Vec3 size,
                  bool trigger) {
    rc::Object& o = e.createObject(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<rc::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
}

void BM_HeadlessFrameScaling(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int each = objects / 4;
    rc::resetProcessState();
    rc::Engine e;
    auto& world = rc::useBulletPhysics(e.addSystem<rc::PhysicsWorld>());
    std::vector<rc::Rigidbody*> rocks;
    // Each kind on its own strip of a square grid, 3 m apart.
    int columns = 1;
    while (columns * columns < each) ++columns;
    auto at = [&](int kind, int i, float y) {
        const float x = 3.0f * static_cast<float>(i % columns);
        const float z = 3.0f * static_cast<float>(i / columns) + 3.0f * columns * kind;
        return rc::Vec3(x, y, z);
    };
    const float extent = 3.0f * columns * 4 + 10;
    boxAt(e, "Ground", {extent / 2, -0.5f, extent / 2}, {extent + 20, 1, extent + 20}, false);
    for (int i = 0; i < each; ++i) boxAt(e, "Kerb", at(0, i, 0.5f), {1, 1, 1}, false);
    for (int i = 0; i < each; ++i) {
        rc::Object& r = boxAt(e, "Rock", at(1, i, 0.3f), {0.6f, 0.6f, 0.6f}, false);
        rocks.push_back(&r.addComponent<rc::Rigidbody>());
        rocks.back()->mass = 50;
    }
    for (int i = 0; i < each; ++i) boxAt(e, "Zone", at(2, i, 5.0f), {1, 1, 1}, true);
    for (int i = 0; i < each; ++i)
        e.createObject("Script").addComponent<Ticker>().transform().setPosition(at(3, i, 0));
    for (int i = 0; i < 100; ++i) e.frame(rc::Time::kFixedDelta);  // the rocks come to rest
    world.setTiming(true);
    const rc::PhysicsWorld::Timing before = world.timing();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e.frame(rc::Time::kFixedDelta);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double frame = total / static_cast<double>(state.iterations());
    state.counters["objects"] = objects;
    state.counters["frame_us"] = frame * 1e6;
    state.counters["ns_per_object"] = frame * 1e9 / objects;
    const rc::PhysicsWorld::Timing& after = world.timing();
    const double step = (after.backend - before.backend) + (after.sorting - before.sorting) +
                        (after.dispatch - before.dispatch);
    const double perFrame = step / static_cast<double>(state.iterations());
    state.counters["step_ns_per_object"] = perFrame * 1e9 / objects;
    state.counters["rest_ns_per_object"] = (frame - perFrame) * 1e9 / objects;
    int sleeping = 0;
    const auto& bullet = static_cast<const rc::BulletBackend&>(*world.backend());
    for (const rc::Rigidbody* r : rocks) sleeping += bullet.isAsleep(*r);
    state.counters["rocks_asleep"] = sleeping;
    state.counters["contacts"] = static_cast<double>(world.contacts().size());
}
BENCHMARK(BM_HeadlessFrameScaling)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMicrosecond);

// Leaving a scene as it grows: the same four kinds of object, made and then cleared as a
// scene change does (every onDisable and onDestroy, the name and tag index emptied).
// ns_per_object is the clearing's time over the objects; like names are the rule in a
// mission (rock fields, mud pieces), so a cost per object that grows with the scene shows.
void BM_SceneClearScaling(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    rc::resetProcessState();
    rc::Engine e;
    const char* kinds[] = {"Kerb", "Rock", "Zone", "Script"};
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < objects; ++i) e.createObject(kinds[i % 4]).addComponent<Ticker>();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        e.clearScene();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["objects"] = objects;
    state.counters["ns_per_object"] =
        total * 1e9 / static_cast<double>(state.iterations()) / objects;
}
BENCHMARK(BM_SceneClearScaling)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
