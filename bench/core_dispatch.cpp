// The core's per-frame cost: update dispatch through Engine::frame against a plain loop of
// virtual calls over the same components, a frame of a mid-sized scene, and a tag search.
// The dispatch goal is within 1.5x of the plain loop.
//
// Release build, 15-core dev machine, medians of 5: frame dispatch of 10,000 updaters
// ~39 us against ~29.7 us for the plain loop (1.32x); a frame of 1,000 objects with three
// components each ~8.5 us; findAllWithTag over 5,000 objects with 100 matches ~0.2 us.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {
namespace {

class Spinner : public Behaviour<Spinner> {
public:
    static constexpr const char* kTypeName = "Spinner";
    static void describe(TypeBuilder<Spinner>& t) { t.field("angle", &Spinner::angle); }
    void update() override { angle += 0.5f; }
    float angle = 0;
};

class Follower : public Behaviour<Follower> {
public:
    static constexpr const char* kTypeName = "Follower";
    static void describe(TypeBuilder<Follower>&) {}
    void update() override { ++ticks; }
    void lateUpdate() override { ++lateTicks; }
    int ticks = 0;
    int lateTicks = 0;
};

class Idle : public Behaviour<Idle> {
public:
    static constexpr const char* kTypeName = "Idle";
    static void describe(TypeBuilder<Idle>&) {}
};

constexpr int kUpdaters = 10000;

/// "S17" and the like. Appended piecewise: g++ 12 warns falsely (-Wrestrict) on
/// "S" + std::to_string(i).
std::string named(char letter, int i) {
    std::string name(1, letter);
    name += std::to_string(i);
    return name;
}

void BM_FrameUpdateDispatch(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kUpdaters; ++i) engine.createObject(named('S', i)).addComponent<Spinner>();
    engine.frame(1.0 / 60);  // starts
    for (auto _ : state) engine.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_FrameUpdateDispatch);

// The same components, called through a vector of base pointers: the floor for dispatch.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine;
    std::vector<Component*> list;
    for (int i = 0; i < kUpdaters; ++i)
        list.push_back(&engine.createObject(named('S', i)).addComponent<Spinner>());
    for (auto _ : state) {
        for (Component* c : list) c->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_FrameThousandObjectsThreeComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        Object& o = engine.createObject(named('O', i));
        o.addComponent<Spinner>();
        o.addComponent<Follower>();
        o.addComponent<Idle>();
    }
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_FrameThousandObjectsThreeComponents);

void BM_FindAllWithTag(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 5000; ++i) {
        Object& o = engine.createObject(named('R', i));
        if (i % 50 == 0) o.setTag("snowyRock");
    }
    std::vector<Object*> out;
    for (auto _ : state) {
        engine.findAllWithTag("snowyRock", out);
        benchmark::DoNotOptimize(out.data());
    }
    if (out.size() != 100) state.SkipWithError("expected 100 matches");
}
BENCHMARK(BM_FindAllWithTag);

}  // namespace
}  // namespace rc
