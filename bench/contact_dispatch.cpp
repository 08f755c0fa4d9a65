// The contact dispatcher's cost per fixed step with 1,000 pairs staying in contact (each
// step diffs the set and sends two stay reports a pair), next to 1,000 plain virtual calls
// of a report hook, so the two can be quoted as a ratio.
//
// Measured on the 15-core development machine (release build): about 114 us a step for the
// 1,000 staying pairs (2,000 stay reports) against about 2.1 us for the 1,000 virtual calls,
// a ratio near 55; most of the step is the rigid-body lookups up each collider's parents.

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
            listeners.push_back(&rock.addComponent<StayCounter>());
            rc::Object& zone = engine.createObject(std::string("Zone").append(n));
            auto& zc = zone.addComponent<rc::BoxCollider>();
            zc.isTrigger = true;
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
    std::vector<rc::Component*> hooks(scene.listeners.begin(), scene.listeners.begin() + kPairs);
    rc::Collider& other = *scene.engine.roots().front()->getComponent<rc::Collider>();
    for (auto _ : state) {
        for (rc::Component* c : hooks) c->onTriggerStay(other);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_BaselineVirtualCalls);

}  // namespace
