// Contact reports end to end: pairs forced into the world, frames stepped, the listeners'
// log checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/sphere_collider.h"

namespace rc::phystest {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, EnterAtTheFirstStepThenOneStayPerStepOnBothSides) {
    Object& truck = part("Truck");
    Object& zone = part("Zone", nullptr, true);
    force(truck, zone);

    frames(1);  // 1/60 s: no fixed step yet
    EXPECT_EQ(take(), "");
    frames(1);  // 0.033 s: the first step
    EXPECT_EQ(take(), "Truck:TriggerEnter:Zone Zone:TriggerEnter:Truck");
    frames(1);  // 0.05 s: the second step
    EXPECT_EQ(take(), "Truck:TriggerStay:Zone Zone:TriggerStay:Truck");

    // One second of 60 fps frames is 50 fixed steps: one stay each.
    frames(60);
    EXPECT_EQ(count("Truck:TriggerStay:Zone"), 50);
    EXPECT_EQ(count("Zone:TriggerStay:Truck"), 50);
    EXPECT_EQ(count("Truck:TriggerEnter:Zone"), 0);
    EXPECT_EQ(world->contacts().size(), 1u);
}

TEST_F(Contacts, SeparationSendsOneExitToBothSidesAndStopsTheStays) {
    Object& truck = part("Truck");
    Object& zone = part("Zone", nullptr, true);
    force(truck, zone);
    steps(3);
    take();
    unforce(truck, zone);
    steps(1);
    EXPECT_EQ(take(), "Truck:TriggerExit:Zone Zone:TriggerExit:Truck");
    steps(3);
    EXPECT_EQ(take(), "");
    EXPECT_FALSE(world->touching(col(truck), col(zone)));
}

TEST_F(Contacts, HookKindFollowsWhetherEitherSideIsATrigger) {
    struct Case {
        bool aTrigger, bTrigger;
        const char* kind;
    };
    const Case cases[] = {
        {false, false, "Collision"},
        {true, false, "Trigger"},
        {false, true, "Trigger"},
        {true, true, "Trigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("a trigger ") + (c.aTrigger ? "yes" : "no") + ", b trigger " +
                     (c.bTrigger ? "yes" : "no"));
        Object& a = part("A", nullptr, c.aTrigger);
        Object& b = part("B", nullptr, c.bTrigger);
        force(a, b);
        steps(2);
        world->endOverlap(col(a), col(b));
        steps(1);
        const std::string k = c.kind;
        EXPECT_EQ(take(), "A:" + k + "Enter:B B:" + k + "Enter:A A:" + k + "Stay:B B:" + k +
                              "Stay:A A:" + k + "Exit:B B:" + k + "Exit:A");
        engine.destroy(a);
        engine.destroy(b);
        idle();
    }
}

TEST_F(Contacts, ChangingTriggerMidContactEndsOneKindAndStartsTheOther) {
    Object& rock = part("Rock");
    Object& roller = part("Roller");
    force(rock, roller);
    steps(1);
    take();
    col(roller).setTrigger(true);
    steps(1);
    EXPECT_EQ(take(),
              "Rock:CollisionExit:Roller Roller:CollisionExit:Rock "
              "Rock:TriggerEnter:Roller Roller:TriggerEnter:Rock");
}

// Each way a party can stop taking part: the survivor hears one exit at the next step,
// the party that left hears nothing more.
TEST_F(Contacts, APartyThatLeavesGivesTheSurvivorOneExitAndHearsNothing) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Object& leaver)> leave;
    };
    const Case cases[] = {
        {"collider disabled", [](Engine&, Object& o) { col(o).setEnabled(false); }},
        {"object deactivated", [](Engine&, Object& o) { o.setActive(false); }},
        {"parent deactivated", [](Engine&, Object& o) { o.parent()->setActive(false); }},
        {"object destroyed", [](Engine& e, Object& o) { e.destroy(o); }},
        {"parent destroyed", [](Engine& e, Object& o) { e.destroy(*o.parent()); }},
        {"collider destroyed", [](Engine& e, Object& o) { e.destroy(col(o)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& holder = engine.createObject("Holder");
        Object& leaver = part("Leaver", &holder);
        Object& stayer = part("Stayer");
        const Ref<Object> holderRef = holder.ref();  // some cases free it
        force(leaver, stayer);
        steps(2);
        take();

        c.leave(engine, leaver);
        idle();  // a frame without a fixed step: the exit waits for the next step
        EXPECT_EQ(take(), "");
        steps(1);
        EXPECT_EQ(take(), "Stayer:CollisionExit:Leaver");
        steps(3);
        EXPECT_EQ(take(), "");
        EXPECT_EQ(world->pendingExitCount(), 0u);
        EXPECT_EQ(world->contacts().size(), 0u);

        if (Object* h = holderRef.get()) engine.destroy(*h);
        engine.destroy(stayer);
        idle();
        EXPECT_EQ(world->forcedCount(), 0u);
        take();
    }
}

TEST_F(Contacts, DestroyedPartyStaysReadableInTheSurvivorsExit) {
    Object& truck = engine.createObject("Truck");
    Object& back = part("DumperBackTrigger", &truck, true);
    truck.setTag("Player");
    Object& spot = part("DumpSpot", nullptr, true);
    force(back, spot);
    steps(1);
    std::string seen;
    logOf(spot).actions["TriggerExit"] = [&](Collider& other) {
        seen = other.object().name() + " under " + other.object().parent()->name() + " tagged " +
               other.object().parent()->tag();
    };
    engine.destroy(truck);
    idle();  // the end of this frame frees the truck
    steps(1);
    EXPECT_EQ(seen, "DumperBackTrigger under Truck tagged Player");
}

TEST_F(Contacts, ForcedOverlapReentersWhenThePartyTakesPartAgain) {
    Object& loader = part("Loader");
    Object& heap = part("Heap", nullptr, true);
    force(loader, heap);
    steps(1);
    take();

    loader.setActive(false);
    steps(1);
    EXPECT_EQ(take(), "Heap:TriggerExit:Loader");
    loader.setActive(true);
    steps(1);
    EXPECT_EQ(take(), "Loader:TriggerEnter:Heap Heap:TriggerEnter:Loader");

    // Off and on again between two steps: the exit still comes, then the new enter.
    col(loader).setEnabled(false);
    col(loader).setEnabled(true);
    steps(1);
    EXPECT_EQ(take(), "Heap:TriggerExit:Loader Loader:TriggerEnter:Heap Heap:TriggerEnter:Loader");
}

TEST_F(Contacts, BothPartiesLeavingTogetherHearNothing) {
    Object& level = engine.createObject("Level");
    Object& a = part("A", &level);
    Object& b = part("B", &level);
    force(a, b);
    steps(1);
    take();
    level.setActive(false);
    steps(2);
    EXPECT_EQ(take(), "");
    level.setActive(true);
    steps(1);
    EXPECT_EQ(take(), "A:CollisionEnter:B B:CollisionEnter:A");

    // Off and on between two steps: the exit A's leaving owed B was void once B left too.
    level.setActive(false);
    level.setActive(true);
    steps(1);
    EXPECT_EQ(take(), "A:CollisionEnter:B B:CollisionEnter:A");
}

TEST_F(Contacts, DeactivatedAndDisabledListenersHearNothing) {
    Object& truck = part("Truck");
    Object& zone = part("Zone", nullptr, true);
    ContactLog& second = listen(zone);
    second.label = "ZoneSecond";
    force(truck, zone);
    steps(1);
    EXPECT_EQ(take(),
              "Truck:TriggerEnter:Zone Zone:TriggerEnter:Truck ZoneSecond:TriggerEnter:Truck");
    logOf(zone).setEnabled(false);
    steps(1);
    EXPECT_EQ(take(), "Truck:TriggerStay:Zone ZoneSecond:TriggerStay:Truck");
}

// A collider without a body of its own that belongs to a body on an ancestor: that
// ancestor hears too, and "other" is still the collider that touched.
TEST_F(Contacts, ABodyOnAnAncestorHearsItsChildCollidersReports) {
    struct Case {
        const char* name;
        bool bodyOnRoot, bodyOnBlade;
        const char* expected;
    };
    const Case cases[] = {
        {"body on the vehicle", true, false,
         "Hook:TriggerEnter:Heap Dozer:TriggerEnter:Heap Heap:TriggerEnter:Hook"},
        {"blade has its own body", true, true, "Hook:TriggerEnter:Heap Heap:TriggerEnter:Hook"},
        {"no body at all", false, false, "Hook:TriggerEnter:Heap Heap:TriggerEnter:Hook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& dozer = engine.createObject("Dozer");
        listen(dozer);
        if (c.bodyOnRoot) dozer.addComponent<Rigidbody>();
        Object& arm = engine.createObject("Arm", &dozer);  // no listener, no body
        Object& hook = part("Hook", &arm);
        if (c.bodyOnBlade) hook.addComponent<Rigidbody>();
        Object& heap = part("Heap", nullptr, true);
        force(hook, heap);
        steps(1);
        EXPECT_EQ(take(), c.expected);
        engine.destroy(dozer);
        engine.destroy(heap);
        idle();
        take();
    }
}

TEST_F(Contacts, AncestorBodyHearsTheExitWhenTheOtherPartyLeaves) {
    Object& dozer = body("Dozer");
    Object& hook = part("Hook", &dozer);
    // The vehicle's own collider must not pair with its blade; only the heap's do.
    Object& heap = part("Heap", nullptr, true);
    force(hook, heap);
    force(dozer, hook);
    steps(1);
    take();
    engine.destroy(heap);
    idle();
    steps(1);
    EXPECT_EQ(take(), "Hook:TriggerExit:Heap Dozer:TriggerExit:Heap");
}

TEST_F(Contacts, CollidersUnderOneBodyNeverPair) {
    Object& truck = body("Truck");
    Object& wheel = part("FW", &truck);
    Object& chassis = engine.createObject("Chassis", &truck);
    Object& bed = part("Bed", &chassis);
    Object& sign = part("Sign");  // no body: its two colliders are still one object
    auto& post = sign.addComponent<SphereCollider>();
    force(truck, wheel);
    force(wheel, bed);
    world->forceOverlap(col(sign), post);
    steps(3);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(world->contacts().size(), 0u);

    // Moved out from under the body, the same forced pair reports.
    bed.setParent(nullptr);
    steps(1);
    EXPECT_EQ(take(), "FW:CollisionEnter:Bed Truck:CollisionEnter:Bed Bed:CollisionEnter:FW");
}

TEST_F(Contacts, LayersSwitchedOffInTheMatrixNeverPair) {
    Object& walker = part("Walker");
    Object& rock = part("Rock");
    col(walker).setLayer(8);
    col(rock).setLayer(9);
    world->layers().set(9, 8, false);
    force(walker, rock);
    steps(2);
    EXPECT_EQ(take(), "");
    world->layers().set(8, 9, true);
    steps(1);
    EXPECT_EQ(take(), "Walker:CollisionEnter:Rock Rock:CollisionEnter:Walker");
}

// A step whose pairs come as the last step's did reuses what the filter made of them; any
// change to what may pair must still show at the next step.
TEST_F(Contacts, EveryChangeToWhetherAPairCountsShowsAtTheNextStep) {
    Object& frame = engine.createObject("Frame");
    Object& walker = part("Walker", &frame);
    Object& rock = part("Rock", &frame);
    world->layers().set(0, 3, false);
    force(walker, rock);
    steps(2);
    const std::string collide = "Walker:CollisionEnter:Rock Rock:CollisionEnter:Walker";
    const std::string part = "Walker:CollisionExit:Rock Rock:CollisionExit:Walker";
    ASSERT_EQ(take().rfind(collide, 0), 0u);
    Rigidbody* shared = nullptr;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string expected;
    };
    const Case cases[] = {
        {"the matrix stops pairing their layer", [&] { world->layers().set(0, 0, false); }, part},
        {"the matrix pairs it again", [&] { world->layers().set(0, 0, true); }, collide},
        {"one put on a layer that does not pair", [&] { col(rock).setLayer(3); }, part},
        {"back on its layer", [&] { col(rock).setLayer(0); }, collide},
        {"one made a trigger", [&] { col(rock).setTrigger(true); },
         part + " Walker:TriggerEnter:Rock Rock:TriggerEnter:Walker"},
        {"solid again", [&] { col(rock).setTrigger(false); },
         "Walker:TriggerExit:Rock Rock:TriggerExit:Walker " + collide},
        {"their parent given a body", [&] { shared = &frame.addComponent<Rigidbody>(); }, part},
        {"that body destroyed", [&] { engine.destroy(*shared); }, collide},
        {"the overlap ended", [&] { unforce(walker, rock); }, part},
        {"forced again", [&] { force(walker, rock); }, collide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        steps(1);
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.find("Stay") != l.npos; }),
                  log.end());
        EXPECT_EQ(take(), c.expected);
    }
}

// Stays of a set that did not change go only to the sides that have someone to hear; a
// hook that gives a quiet side a listener is heard from by that side in the same step.
TEST_F(Contacts, AListenerAddedByAHookHearsTheStaysLeftInItsStep) {
    Object& adder = part("Adder");
    Object& post = engine.createObject("Post");
    post.addComponent<BoxCollider>();
    Object& quiet = engine.createObject("Quiet");
    quiet.addComponent<BoxCollider>();
    Object& wall = engine.createObject("Wall");
    wall.addComponent<BoxCollider>();
    world->forceOverlap(col(adder), col(post));
    world->forceOverlap(col(quiet), col(wall));
    steps(2);  // the enters, then a step with nothing changed
    ASSERT_EQ(take(), "Adder:CollisionEnter:Post Adder:CollisionStay:Post");
    logOf(adder).actions["CollisionStay"] = [&](Collider&) {
        if (!quiet.getComponent<ContactLog>()) listen(quiet);
    };
    steps(1);
    EXPECT_EQ(take(), "Adder:CollisionStay:Post Quiet:CollisionStay:Wall");
    steps(1);
    EXPECT_EQ(take(), "Adder:CollisionStay:Post Quiet:CollisionStay:Wall");
}

TEST_F(Contacts, NothingIsReportedWhileTheTimeScaleIsZero) {
    Object& truck = part("Truck");
    Object& zone = part("Zone", nullptr, true);
    force(truck, zone);
    engine.time().setTimeScale(0);
    frames(30);
    EXPECT_EQ(take(), "");
    engine.time().setTimeScale(1);
    steps(2);
    EXPECT_EQ(take(),
              "Truck:TriggerEnter:Zone Zone:TriggerEnter:Truck "
              "Truck:TriggerStay:Zone Zone:TriggerStay:Truck");

    // A party that leaves during the pause: its exit waits for the first step after it.
    engine.time().setTimeScale(0);
    engine.destroy(truck);
    frames(30);
    EXPECT_EQ(take(), "");
    engine.time().setTimeScale(1);
    steps(1);
    EXPECT_EQ(take(), "Zone:TriggerExit:Truck");
}

TEST_F(Contacts, ReportsComeInTheOrderTheCollidersWereMade) {
    Object& a = part("A");
    Object& b = part("B");
    Object& c = part("C", nullptr, true);
    force(c, b);
    force(b, a);
    force(c, a);
    steps(1);
    EXPECT_EQ(take(),
              "A:CollisionEnter:B B:CollisionEnter:A A:TriggerEnter:C C:TriggerEnter:A "
              "B:TriggerEnter:C C:TriggerEnter:B");
}

// ---- hooks that change the scene -------------------------------------------------------

TEST_F(Contacts, AHookDestroyingTheOtherPartyEndsItsReportsAtOnce) {
    Object& crusher = part("Crusher");
    Object& rock = part("Rock");
    Object& rock2 = part("Rock2");
    force(crusher, rock);
    force(crusher, rock2);
    logOf(crusher).actions["CollisionEnter"] = [&](Collider& other) {
        if (other.name() == "Rock") engine.destroy(other.object());
    };
    steps(1);
    // The rock was destroyed before its own side was told: it hears nothing.
    EXPECT_EQ(take(),
              "Crusher:CollisionEnter:Rock Crusher:CollisionEnter:Rock2 "
              "Rock2:CollisionEnter:Crusher");
    steps(1);
    EXPECT_EQ(take(),
              "Crusher:CollisionExit:Rock Crusher:CollisionStay:Rock2 "
              "Rock2:CollisionStay:Crusher");
    steps(1);
    EXPECT_EQ(take(), "Crusher:CollisionStay:Rock2 Rock2:CollisionStay:Crusher");
}

TEST_F(Contacts, AHookMayDestroyOrDeactivateItsOwnObject) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Object&)> act;
    };
    const Case cases[] = {
        {"destroy", [](Engine& e, Object& o) { e.destroy(o); }},
        {"deactivate", [](Engine&, Object& o) { o.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& piece = part("Piece", nullptr, true);
        const Ref<Object> pieceRef = piece.ref();
        ContactLog& second = listen(piece);
        second.label = "PieceSecond";
        Object& cleaner = part("Cleaner");
        Object* p = &piece;
        logOf(piece).actions["TriggerEnter"] = [&, p](Collider&) { c.act(engine, *p); };
        force(piece, cleaner);
        steps(1);
        // The piece's second listener is skipped, and so is the cleaner's side of the pair.
        EXPECT_EQ(take(), "Piece:TriggerEnter:Cleaner");
        steps(1);
        EXPECT_EQ(take(), "Cleaner:TriggerExit:Piece");
        if (Object* still = pieceRef.get()) engine.destroy(*still);  // the destroy case freed it
        engine.destroy(cleaner);
        idle();
    }
}

TEST_F(Contacts, HooksMayStartAndEndOverlapsForTheNextStep) {
    Object& a = part("A");
    Object& b = part("B");
    Object& c = part("C");
    force(a, b);
    logOf(a).actions["CollisionEnter"] = [&](Collider&) {
        unforce(a, b);
        force(a, c);
    };
    steps(1);
    EXPECT_EQ(take(), "A:CollisionEnter:B B:CollisionEnter:A");
    steps(1);
    EXPECT_EQ(take(), "A:CollisionExit:B B:CollisionExit:A A:CollisionEnter:C C:CollisionEnter:A");
}

TEST_F(Contacts, AHookLoadingAnotherSceneStopsTheDispatch) {
    Object& a = part("A");
    Object& b = part("B");
    Object& c = part("C");
    force(a, b);
    force(a, c);
    logOf(b).actions["CollisionEnter"] = [&](Collider&) { engine.clearScene(); };
    steps(1);
    EXPECT_EQ(take(), "A:CollisionEnter:B B:CollisionEnter:A");
    EXPECT_EQ(world->forcedCount(), 0u);
    EXPECT_EQ(world->contacts().size(), 0u);
    steps(2);
    EXPECT_EQ(take(), "");
}

// ---- pairs from a detection backend ----------------------------------------------------

/// Reports whatever the test puts in `pairs`, and notes when the world asked.
class ScriptedBackend : public ContactBackend {
public:
    std::vector<ColliderPair> pairs;
    std::vector<std::string>* log = nullptr;
    void step(float) override { log->push_back("backend:step"); }
    void collectPairs(std::vector<ColliderPair>& out) override {
        log->push_back("backend:collect");
        out.insert(out.end(), pairs.begin(), pairs.end());
    }
};

TEST_F(Contacts, BackendPairsAreMergedWithForcedOnesAndReportedAfterTheBackendReturns) {
    auto owned = std::make_unique<ScriptedBackend>();
    ScriptedBackend& backend = *owned;
    backend.log = &log;
    world->setBackend(std::move(owned));
    Object& truck = part("Truck");
    Object& zone = part("Zone", nullptr, true);
    Object& wall = part("Wall");
    // The same pair twice, either way round, and once more forced: one contact.
    backend.pairs = {{&col(truck), &col(zone)}, {&col(zone), &col(truck)}};
    force(zone, truck);
    steps(1);
    EXPECT_EQ(take(),
              "backend:step backend:collect Truck:TriggerEnter:Zone Zone:TriggerEnter:Truck");

    backend.pairs = {{&col(wall), &col(truck)}, {nullptr, &col(truck)}};
    steps(1);
    EXPECT_EQ(take(),
              "backend:step backend:collect Truck:CollisionEnter:Wall "
              "Wall:CollisionEnter:Truck Truck:TriggerStay:Zone Zone:TriggerStay:Truck");
    backend.pairs.clear();
    unforce(zone, truck);
    steps(1);
    EXPECT_EQ(take(),
              "backend:step backend:collect Truck:TriggerExit:Zone Zone:TriggerExit:Truck "
              "Truck:CollisionExit:Wall Wall:CollisionExit:Truck");
}

// ---- forced overlaps between objects ----------------------------------------------------

TEST_F(Contacts, ObjectOverlapsPairTheFirstCollidersOrNameTheObjectWithout) {
    Object& roller = engine.createObject("Roller");
    listen(roller);
    Object& drum = engine.createObject("Drum", &roller);
    drum.addComponent<SphereCollider>();
    drum.addComponent<BoxCollider>();
    Object& patch = part("Patch", nullptr, true);
    Object& sign = engine.createObject("Sign");

    std::string error;
    ASSERT_TRUE(world->forceOverlap(roller, patch, &error)) << error;
    EXPECT_EQ(PhysicsWorld::firstCollider(roller), drum.getComponent<SphereCollider>());
    steps(1);
    EXPECT_EQ(take(),
              "Patch:TriggerEnter:Drum");  // the roller has no body: only the drum's object hears
    EXPECT_TRUE(world->endOverlap(roller, patch, &error));
    steps(1);
    EXPECT_EQ(take(), "Patch:TriggerExit:Drum");

    EXPECT_FALSE(world->forceOverlap(patch, sign, &error));
    EXPECT_EQ(error, "object '/Sign' has no collider");
    EXPECT_FALSE(world->endOverlap(sign, patch, &error));
    EXPECT_EQ(error, "object '/Sign' has no collider");
    EXPECT_EQ(world->forcedCount(), 0u);
}

TEST_F(Contacts, AnInstantiatedCopyIsAPartyOfItsOwn) {
    Object& rock = part("Rock");
    Object& heap = part("Heap", nullptr, true);
    Object& copy = engine.instantiate(rock);
    listen(copy);
    force(rock, heap);
    force(copy, heap);
    steps(1);
    EXPECT_EQ(count("Heap:TriggerEnter:Rock"), 2);
    EXPECT_EQ(world->contacts().size(), 2u);
}

/// Hears only enters, and says so in the log.
class EnterOnly : public Behaviour<EnterOnly> {
public:
    static constexpr const char* kTypeName = "EnterOnly";
    static void describe(TypeBuilder<EnterOnly>&) {}
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& o) override { log->push_back("EnterOnly:" + o.name()); }
};

class Hookless : public Behaviour<Hookless> {
public:
    static constexpr const char* kTypeName = "Hookless";
    static void describe(TypeBuilder<Hookless>&) {}
};

// Reports reach the components with a contact hook among those without, in their order on
// the object, for originals and copies alike, and a removed one hears no more.
TEST_F(Contacts, EveryComponentWithAHookHearsInItsOrderAmongOnesWithout) {
    Object& zone = engine.createObject("Zone");
    zone.addComponent<Hookless>();
    zone.addComponent<EnterOnly>().log = &log;
    zone.addComponent<BoxCollider>().setTrigger(true);
    zone.addComponent<Hookless>();
    listen(zone);
    Object& copy = engine.instantiate(zone);
    logOf(copy).label = "Copy";
    Object& rock = engine.createObject("Rock");
    rock.addComponent<BoxCollider>();
    force(zone, rock);
    force(copy, rock);
    steps(2);
    EXPECT_EQ(take(),
              "EnterOnly:Rock Zone:TriggerEnter:Rock EnterOnly:Rock Copy:TriggerEnter:Rock "
              "Zone:TriggerStay:Rock Copy:TriggerStay:Rock");
    engine.destroy(*zone.getComponent<ContactLog>());
    steps(1);
    EXPECT_EQ(take(), "Copy:TriggerStay:Rock");
    unforce(zone, rock);
    steps(1);
    force(zone, rock);
    steps(1);
    EXPECT_EQ(take(), "Copy:TriggerStay:Rock EnterOnly:Rock Copy:TriggerStay:Rock");
}

}  // namespace
}  // namespace rc::phystest
