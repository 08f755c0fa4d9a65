// The contact dispatcher's cost per fixed step with 1,000 pairs staying in contact (each
// step diffs the set and sends two stay reports a pair), next to the same 2,000 report
// hooks called as plain virtual calls, so the two can be quoted as a ratio of the same
// number of calls. Each rock also carries a component that hears nothing, as most of a
// mission's objects carry scripts without contact hooks.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr int kPairs = 1000;

class StayCounter : public rc::Behaviour<StayCounter> {
public:
    static constexpr const char* kTypeName = "StayCounter";
    static void describe(rc::TypeBuilder<StayCounter>&) {}
    long stays = 0;
    void onTriggerStay(rc::Collider&) override { ++stays; }
};

class Deaf : public rc::Behaviour<Deaf> {
public:
    static constexpr const char* kTypeName = "Deaf";
    static void describe(rc::TypeBuilder<Deaf>&) {}
};

/// 1,000 rocks each resting in its own trigger volume, like loose pieces on a road.
struct Scene {
    rc::Engine engine;
    rc::PhysicsWorld& world = engine.addSystem<rc::PhysicsWorld>();
    std::vector<StayCounter*> listeners;

    Scene() {
        for (int i = 0; i < kPairs; ++i) {
            const std::string n = std::to_string(i);
            rc::Object& rock = engine.createObject(std::string("Rock").append(n));
            rock.addComponent<rc::Rigidbody>().isKinematic = true;
            auto& rc = rock.addComponent<rc::BoxCollider>();
            rock.addComponent<Deaf>();
            listeners.push_back(&rock.addComponent<StayCounter>());
            rc::Object& zone = engine.createObject(std::string("Zone").append(n));
            auto& zc = zone.addComponent<rc::BoxCollider>();
            zc.setTrigger(true);
            listeners.push_back(&zone.addComponent<StayCounter>());
            world.forceOverlap(rc, zc);
        }
        world.fixedStep(rc::Time::kFixedDelta);  // the enters
    }
};

void BM_DispatchStayingPairs(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.world.fixedStep(rc::Time::kFixedDelta);
    long total = 0;
    for (auto* l : scene.listeners) total += l->stays;
    if (total != 2L * kPairs * static_cast<long>(state.iterations()))
        state.SkipWithError("stay reports went missing");
    state.SetItemsProcessed(state.iterations() * kPairs);
    state.counters["pairs"] = kPairs;
}
BENCHMARK(BM_DispatchStayingPairs);

void BM_BaselineVirtualCalls(benchmark::State& state) {
    Scene scene;
    // One call for each report a step delivers: both sides of every pair.
    std::vector<rc::Component*> hooks(scene.listeners.begin(), scene.listeners.end());
    rc::Collider& other = *scene.engine.roots().front()->getComponent<rc::Collider>();
    for (auto _ : state) {
        for (rc::Component* c : hooks) c->onTriggerStay(other);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    state.counters["calls"] = static_cast<double>(hooks.size());
}
BENCHMARK(BM_BaselineVirtualCalls);

}  // namespace
