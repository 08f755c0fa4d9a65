// Bodies, shapes and contacts on the Bullet backend: resting, scaling, triggers entered and
// left by a moving body at the steps the geometry says, kinematic freezing and following,
// colliders leaving the world and coming back.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

// Each shape starts 0.3 m above its expected resting height, so the centre height after the fall
// shows which size Bullet was given. A collider that ignored the object's scale would settle too
// high or too low: the box scaled by 3 in y must stop at 3 / 2 = 1.5, not at 0.5.
TEST_F(BulletTest, ShapesFallOntoTheGroundAndRestAtTheirScaledSize) {
    ground();
    struct Case {
        const char* name;
        Vec3 scale;
        // Half the scaled height for the box and the cylinder, the scaled radius for the sphere
        // (0.5 * 2 = 1). The capsule lies on its side, so its radius counts and not its length.
        float restY;  // centre height when resting on y = 0
    };
    const Case cases[] = {
        {"unit box", {1, 1, 1}, 0.5f},
        {"box scaled up", {2, 3, 2}, 1.5f},
        {"sphere of radius 0.5 scaled by 2", {2, 2, 2}, 1.0f},
        {"capsule lying along x", {1, 1, 1}, 0.5f},
        {"convex cylinder mesh scaled to 0.5", {0.5f, 0.5f, 0.5f}, 0.25f},
    };
    std::vector<Object*> made;
    float x = -20;
    for (const Case& c : cases) {
        Object& o = engine.createObject(c.name);
        // x steps by 6 before use, giving -14, -8, -2, 4 and 10; the widest shape is 2 m, so
        // neighbours cannot hold one another up.
        o.transform().setPosition({x += 6, c.restY + 0.3f, 0});
        o.transform().setLocalScale(c.scale);
        const std::string n = c.name;
        // The start of the case's name picks the collider, and a name that matches no prefix gets
        // a box. Renaming a case can therefore change the shape it tests.
        if (n.starts_with("sphere"))
            o.addComponent<SphereCollider>();
        else if (n.starts_with("capsule"))
            o.addComponent<CapsuleCollider>().setDirection(0);
        else if (n.starts_with("convex"))
            o.addComponent<MeshCollider>().setMesh("cylinder");
        else
            o.addComponent<BoxCollider>();
        body(o, 10);
        made.push_back(&o);
    }
    seconds(4);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(made[i]->transform().position().y, cases[i].restY, 0.03f);
        // The height alone could match while a shape is still bouncing or rolling past, so its
        // speed must have died down as well.
        EXPECT_LT(glm::length(made[i]->getComponent<Rigidbody>()->velocity), 0.05f);
    }
}

TEST_F(BulletTest, ARestingBodyCollidesOnceAndStaysEveryStep) {
    Object& g = ground();
    // The ground gets a log of its own here, writing to the same list, so that both sides of the
    // contact can be counted.
    auto& gl = g.addComponent<ContactLog>();
    gl.log = &log;
    Object& crate = box("Crate", {0, 2, 0});
    body(crate, 5);
    seconds(3);
    // Exactly one enter and no exit over the landing: a contact that was lost and found again
    // while the crate settles would raise both counts.
    EXPECT_EQ(count("Crate:CollisionEnter:Ground"), 1);
    EXPECT_EQ(count("Ground:CollisionEnter:Crate"), 1);
    EXPECT_EQ(count("Crate:CollisionExit:Ground"), 0);
    // Drops the lines of the fall and the landing, so the count below covers exactly the next 50
    // steps, one stay for each.
    log.clear();
    steps(50);  // resting: no sleep cuts the stays off
    EXPECT_EQ(count("Crate:CollisionStay:Ground"), 50);
    EXPECT_TRUE(world->touching(*crate.getComponent<Collider>(), *g.getComponent<Collider>()));
}

// More touching pairs than Bullet's pools were made for: the rest come from the heap, and
// every pair still pushes and reports.
TEST_F(BulletTest, MorePairsThanThePoolsHoldStillRestAndReport) {
    ground();
    std::vector<Object*> crates;
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) {
            // The crates stand 1.5 m apart and are 1 m wide, leaving gaps of 0.5 m: they touch the
            // ground but not each other, which makes 30 * 30 = 900 pairs. They share one name, so
            // a single count adds them up. From 0.6 they drop just 0.1 m, and one second is enough
            // to land.
            Object& c = box("Crate", {x * 1.5f, 0.6f, z * 1.5f});
            body(c, 5);
            crates.push_back(&c);
        }
    seconds(1);
    EXPECT_EQ(count("Crate:CollisionEnter:Ground"), 900);
    for (const Object* c : crates) EXPECT_NEAR(c->transform().position().y, 0.5f, 0.05f);
}

// The test computes the overlap from the truck's position after each step and holds the reported
// events against it. The limit of 2.5 is half the truck's length plus half the gate's thickness, 2
// + 0.5.
TEST_F(BulletTest, AMovingBodyEntersStaysAndLeavesATriggerAtTheGeometricSteps) {
    // A 2 x 2 x 4 truck slides along z at 5 m/s without gravity through a 1 m thick gate
    // at z = 10: they overlap while |z - 10| < 2.5.
    box("Gate", {0, 0, 10}, {4, 4, 1}, true);
    Object& truck = box("Truck", {0, 0, 0}, {2, 2, 4});
    Rigidbody& rb = body(truck, 1000, false);
    rb.velocity = {0, 0, 5};
    // Step numbers start at -1, meaning not seen yet. At 0.1 m a step z is 0.1 * (s + 1), so in
    // exact arithmetic the first overlap is s = 75 (z = 7.6) and the last is s = 123 (z = 12.4):
    // 49 overlapping steps.
    int entered = -1, exited = -1, stays = 0, overlapping = 0;
    int firstOverlap = -1, lastOverlap = -1;
    for (int s = 0; s < 200; ++s) {
        steps(1);
        const float z = truck.transform().position().z;
        // A band of 1 mm on either side of the limit belongs to neither flag, because rounding
        // decides the answer at z = 7.5 and z = 12.5.
        const bool overlap = std::fabs(z - 10) < 2.5f - 1e-3f;
        const bool clear = std::fabs(z - 10) > 2.5f + 1e-3f;
        if (overlap) {
            ++overlapping;
            if (firstOverlap < 0) firstOverlap = s;
            lastOverlap = s;
        }
        // The log is emptied at the end of each pass, on both ways out of it, so the lines read
        // here belong to step s. Without that, old stays would be counted again and an old enter
        // would overwrite its step number.
        for (const auto& l : log) {
            if (l == "Gate:TriggerEnter:Truck") entered = s;
            if (l == "Gate:TriggerExit:Truck") exited = s;
            if (l == "Gate:TriggerStay:Truck") ++stays;
        }
        // The skip concerns the touching() comparison alone. The log has already been read above,
        // so an enter or exit raised on such a step still counts in the checks after the loop.
        if (!overlap && !clear) {  // right on the edge: either answer is fine
            log.clear();
            continue;
        }
        const bool reported = world->touching(*truck.getComponent<Collider>(),
                                              *engine.find("Gate")->getComponent<Collider>());
        EXPECT_EQ(reported, overlap) << "step " << s << " z " << z;
        log.clear();
    }
    // The enter belongs to the first overlapping step and the exit to the step after the last one:
    // 75 and 124 with the numbers above.
    EXPECT_EQ(entered, firstOverlap);
    EXPECT_EQ(exited, lastOverlap + 1);
    // The first overlapping step reports an enter in place of a stay, hence one less than the
    // overlap: 49 - 1 = 48.
    EXPECT_EQ(stays, overlapping - 1);
    EXPECT_NEAR(truck.transform().position().z, 20, 0.01f);  // the trigger never pushed
}

// Follows one body from dynamic to kinematic and back. Gravity is off for the truck, so whatever
// movement is left after a switch must come from a velocity that was kept.
TEST_F(BulletTest, MakingABodyKinematicFreezesItAndThenItFollowsItsTransform) {
    Object& truck = box("Truck", {0, 0, 0}, {2, 2, 4});
    Rigidbody& rb = body(truck, 1000, false);
    rb.velocity = {3, 0, 4};
    seconds(1);
    // Guards the freeze check: at 4 m/s along z the truck must really have been moving, or holding
    // still afterwards would prove nothing.
    ASSERT_GT(truck.transform().position().z, 3.9f);
    rb.isKinematic = true;
    // Read after the switch but before the next step, then compared exactly: the frozen body may
    // not drift by even one step of its old speed.
    const Vec3 at = truck.transform().position();
    seconds(1);
    EXPECT_EQ(truck.transform().position(), at);
    EXPECT_EQ(rb.velocity, Vec3(0));

    // A kinematic body is where its script puts it: a crate dropped on its roof rests there.
    truck.transform().setPosition({0, 0, 0});
    // The truck is 2 m high and centred on 0, so its roof is at y = 1 and the crate's centre comes
    // to rest at 1 + 0.5 = 1.5.
    Object& crate = box("Crate", {0, 3, 0});
    body(crate, 10);
    seconds(2);
    EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.03f);
    // The truck jumps by 1 m at once, the crate's whole height, so the new roof at y = 2 is level
    // with the crate's old top. The crate must still end up on the roof, at 2 + 0.5 = 2.5.
    truck.transform().setPosition({0, 1, 0});  // lifted under it
    seconds(1);
    EXPECT_NEAR(crate.transform().position().y, 2.5f, 0.05f);

    // The crate goes first: its weight would push a truck that is dynamic and has no gravity or
    // support of its own.
    engine.destroy(crate);
    rb.isKinematic = false;  // back to dynamic: it moves by physics again, from rest
    seconds(1);
    // The old velocity {3, 0, 4} must not come back with the dynamic state; it would carry the
    // truck 5 m in this second, against the 1 mm allowed.
    EXPECT_LT(glm::length(truck.transform().position() - Vec3(0, 1, 0)), 1e-3f);
}

// The cases form a chain in which each starts from the state the one before left, so their order
// matters. A collider that is switched off hears no exit itself, only the zone does; one that
// merely moves away leaves both sides listening, and both hear it.
TEST_F(BulletTest, CollidersThatLeaveTheWorldReportExitAndComeBack) {
    Object& rock = box("Rock", {0, 0, 0});
    body(rock, 1, false);
    box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    struct Step {
        const char* name;
        // A plain function pointer, so these lambdas capture nothing and reach the rock through
        // their parameter.
        void (*change)(Object& rock);
        const char* expected;
    };
    const Step cases[] = {
        {"inside", [](Object&) {}, "Rock:TriggerEnter:Zone Zone:TriggerEnter:Rock"},
        {"collider disabled", [](Object& r) { r.getComponent<Collider>()->setEnabled(false); },
         "Zone:TriggerExit:Rock"},
        {"collider enabled again", [](Object& r) { r.getComponent<Collider>()->setEnabled(true); },
         "Rock:TriggerEnter:Zone Zone:TriggerEnter:Rock"},
        {"object deactivated", [](Object& r) { r.setActive(false); }, "Zone:TriggerExit:Rock"},
        {"object activated again", [](Object& r) { r.setActive(true); },
         "Rock:TriggerEnter:Zone Zone:TriggerEnter:Rock"},
        {"moved away by a script",
         [](Object& r) {
             // The zone ends 2 m from its centre and the rock is 0.5 m from centre to face, so 10
             // m is well outside.
             r.transform().setPosition({10, 0, 0});
         },
         "Rock:TriggerExit:Zone Zone:TriggerExit:Rock"},
    };
    for (const Step& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(rock);
        steps(1);
        // take() must also empty the log: the next check expects nothing left over from this step.
        EXPECT_EQ(take(), c.expected);
        steps(1);
        // Stays are normal while the rock is inside. With them removed, any line left would be an
        // enter or exit reported a second time.
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.find("Stay") != l.npos; }),
                  log.end());
        EXPECT_EQ(take(), "");
    }
    // The rock and the zone. Switching the rock off and on must neither leave a stale collider
    // behind nor add a second one.
    EXPECT_EQ(bullet->colliderCount(), 2u);
}

// Colliders that stand still are not looked at again each step; whatever else places or
// shapes them still reaches Bullet at the next step.
TEST_F(BulletTest, AStillTriggerFollowsItsParentItsFieldsAndANewParent) {
    Object& rock = box("Rock", {0, 0, 0});
    body(rock, 1, false);
    Object& anchor = engine.createObject("Anchor");  // older than the gate, at the rock
    Object& frame = engine.createObject("Frame");
    // Placed before the gate is made at the same point, so the gate's local position is zero. The
    // last case needs this: under the anchor, with the local pose kept, the gate lands on the rock
    // at the origin.
    frame.transform().setPosition({10, 0, 0});
    Object& gate = box("Gate", {10, 0, 0}, {1, 1, 1}, true, &frame);
    auto& shape = *gate.getComponent<BoxCollider>();
    // Lets the gate stand still for a few steps first, so the changes below have to be noticed on
    // a collider already at rest.
    steps(5);
    EXPECT_EQ(take(), "");
    const std::string in = "Rock:TriggerEnter:Gate Gate:TriggerEnter:Rock";
    const std::string out = "Rock:TriggerExit:Gate Gate:TriggerExit:Rock";
    struct Step {
        const char* name;
        std::function<void()> change;
        std::string expected;
    };
    // The changes alternate between bringing the gate to the rock and taking it away, each undoing
    // the one before, so every case starts from the opposite contact state.
    const Step cases[] = {
        {"its parent moved onto the rock",
         [&] {
             frame.transform().setPosition({0, 0, 0});
         },
         in},
        {"its parent moved away",
         [&] {
             frame.transform().setPosition({10, 0, 0});
         },
         out},
        {"grown to reach the rock",
         [&] {
             // Centred on x = 10, a 30 m box reaches from -5 to 25 and covers the rock; at 1 m it
             // covers 9.5 to 10.5.
             shape.setSize({30, 1, 1});
         },
         in},
        {"shrunk back",
         [&] {
             shape.setSize({1, 1, 1});
         },
         out},
        {"its center put on the rock",
         [&] {
             // The offset is local to the gate: 10 - 10 puts the shape at x = 0 while the object
             // itself does not move.
             shape.setCenter({-10, 0, 0});
         },
         in},
        {"its center back",
         [&] {
             shape.setCenter({0, 0, 0});
         },
         out},
        {"its parent scaled up",
         [&] {
             // The same reach as the size of 30, but coming from the parent: neither the gate's
             // transform nor its collider's fields are touched.
             frame.transform().setLocalScale({30, 1, 1});
         },
         in},
        {"its parent scaled back",
         [&] {
             frame.transform().setLocalScale({1, 1, 1});
         },
         out},
        {"moved under the anchor, keeping its local pose", [&] { gate.setParent(&anchor, false); },
         in},
    };
    for (const Step& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        steps(1);
        EXPECT_EQ(take(), c.expected);
        // The change must be reported once. The extra steps also let the gate come to a standstill
        // again before the next case.
        steps(3);
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.find("Stay") != l.npos; }),
                  log.end());
        EXPECT_EQ(take(), "");
    }
}

// A crate rests on the edge of a still slab long enough to sleep; then one thing about the
// slab (or the crate) changes, the way a script, the scene's field table or the hierarchy changes
// it. Bullet must have it at the very next step: the crate starts to fall at once.
TEST_F(BulletTest, EveryChangeUnderARestingCrateReachesBulletAtTheNextStep) {
    ground();
    // Forbids the pair of layers 0 and 5. The slab and the crate are each put on 5 in turn, so the
    // rule has to hold whichever of the two sits on which layer.
    world->layers().set(0, 5, false);
    struct Scene {
        Object* frame;
        Object* slab;
        Object* crate;
        Object* elsewhere;
    };
    // Writes a field by name through the component's type table in place of its setter, so the
    // tests cover both ways in. The name must be one the type has, and a value that is refused
    // fails the test with its error text.
    auto setField = [](Component& c, const char* field, const Value& v) {
        std::string error;
        EXPECT_TRUE(c.typeInfo().field(field)->set(c, v, error)) << error;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        // The cases marked false are controls: there the crate must keep its place, which shows
        // that the fall in the others comes from the change.
        bool falls;
    };
    const Case cases[] = {
        {"nothing changed", [](Scene&) {}, false},
        {"slab made a trigger",
         [](Scene& s) { s.slab->getComponent<Collider>()->setTrigger(true); }, true},
        {"slab made a trigger through its field table",
         [&](Scene& s) { setField(*s.slab->getComponent<Collider>(), "isTrigger", true); }, true},
        {"slab put on a layer the crate's does not pair with",
         [](Scene& s) { s.slab->getComponent<Collider>()->setLayer(5); }, true},
        {"slab's layer set through its field table",
         [&](Scene& s) { setField(*s.slab->getComponent<Collider>(), "layer", 5); }, true},
        {"crate put on a layer the slab's does not pair with",
         [](Scene& s) { s.crate->getComponent<Collider>()->setLayer(5); }, true},
        {"slab shrunk",
         [](Scene& s) {
             // The slab now covers x - 0.05 to x + 0.05, while the crate starts at x + 0.2. The
             // thickness is kept, so the support disappears sideways and not by sinking.
             s.slab->getComponent<BoxCollider>()->setSize({0.1f, 0.2f, 0.1f});
         },
         true},
        {"slab shrunk through its field table",
         [&](Scene& s) {
             setField(*s.slab->getComponent<BoxCollider>(), "size", Vec3(0.1f, 0.2f, 0.1f));
         },
         true},
        {"slab's center moved away",
         [](Scene& s) {
             // The shape now spans x + 2 to x + 4, clear of the crate, which ends at x + 1.2.
             s.slab->getComponent<Collider>()->setCenter({3, 0, 0});
         },
         true},
        {"slab's collider disabled",
         [](Scene& s) { s.slab->getComponent<Collider>()->setEnabled(false); }, true},
        {"slab deactivated", [](Scene& s) { s.slab->setActive(false); }, true},
        {"slab's frame deactivated", [](Scene& s) { s.frame->setActive(false); }, true},
        {"slab's collider destroyed",
         [this](Scene& s) {
             engine.destroy(*s.slab->getComponent<Collider>());
             engine.frame(0);  // gone at the end of a frame (here one without a fixed step)
         },
         true},
        {"slab moved away by a script",
         [](Scene& s) {
             s.slab->transform().setLocalPosition({3, 0, 0});
         },
         true},
        {"slab's frame moved away",
         [](Scene& s) {
             s.frame->transform().setPosition(s.frame->transform().position() + Vec3(3, 0, 0));
         },
         true},
        {"slab's frame scaled down",
         [](Scene& s) {
             // The slab sits at the frame's origin, so it shrinks around its own centre, from 2 m
             // to 2 * 0.05 = 0.1 m, and no longer reaches the crate.
             s.frame->transform().setLocalScale({0.05f, 1, 0.05f});
         },
         true},
        {"slab moved under another parent, keeping its local pose",
         [](Scene& s) { s.slab->setParent(s.elsewhere, false); }, true},
        {"a new solid added beside the slab",
         [this](Scene& s) {
             Object& extra = engine.createObject("Extra", s.frame);
             extra.addComponent<BoxCollider>().setSize({1, 0.2f, 1});
         },
         false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene 20 m further on for each case: the slabs and frames of earlier cases are
        // left standing and must not catch this crate.
        x += 20;
        Scene s;
        s.frame = &engine.createObject("Frame");
        s.frame->transform().setPosition({x, 2, 0});
        s.slab = &box("Slab", {x, 2, 0}, {2, 0.2f, 2}, false, s.frame);
        // The slab's top is at 2 + 0.1 = 2.1, so the crate starts exactly at its resting height,
        // 2.6. Its centre is 0.3 m inside the slab's edge at x + 1: it overhangs but does not tip.
        s.crate = &box("Crate", {x + 0.7f, 2.6f, 0});  // over the slab's edge
        Rigidbody& rb = body(*s.crate, 10);
        s.elsewhere = &engine.createObject("Elsewhere");
        // Straight above the slab. With its local pose kept, the slab goes up to y = 20 when it is
        // moved under this parent, far from the crate.
        s.elsewhere->transform().setPosition({x, 20, 0});
        seconds(1.5f);
        // Both conditions must hold before the change: a crate still awake would fall without
        // needing to be woken, and one that had slipped off already would make the case
        // meaningless.
        ASSERT_TRUE(bullet->isAsleep(rb));
        ASSERT_NEAR(s.crate->transform().position().y, 2.6f, 0.02f);
        c.change(s);
        steps(1);
        // One free step of 0.02 s at about 9.8 m/s² gives some -0.2 m/s, so -0.1 tells a fall
        // begun at this very step from the jitter of a resting body. A change noticed one step
        // late fails here.
        EXPECT_EQ(rb.velocity.y < -0.1f, c.falls) << "velocity " << rb.velocity.y;
        seconds(0.5f);
        // Half a second later the position must agree, so a brief twitch is not mistaken for a
        // fall and a fall is not stopped by a leftover shape.
        EXPECT_EQ(s.crate->transform().position().y < 2.3f, c.falls);
        engine.destroy(*s.crate);
    }
}

// A trigger riding on a resting body is placed again only when its chain or its center
// moved; each such change still shows at the next step.
TEST_F(BulletTest, ATriggerRidingOnARestingBodyFollowsItsCenterAndItsPlace) {
    ground();
    Object& truck = box("Truck", {0, 1, 0}, {2, 2, 4});
    Rigidbody& rb = body(truck, 1000);
    // Centred in the truck and smaller than it, so at first it touches nothing but its own body,
    // with which it does not pair.
    Object& sensor = box("Sensor", {0, 1, 0}, {1, 1, 1}, true, &truck);
    Object& arm = engine.createObject("Arm", &truck);  // a part with no collider of its own
    // Covers x from 4.5 to 5.5, clear of the truck's side at x = 1: the sensor can be brought into
    // it while the truck stays where it is.
    box("Post", {5, 1, 0}, {1, 2, 1});
    seconds(1.5f);
    ASSERT_TRUE(bullet->isAsleep(rb));
    log.clear();
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* heard;  // by the sensor at the next step
    };
    const Case cases[] = {
        {"still", [] {}, ""},
        {"center put in the post",
         [&] {
             sensor.getComponent<Collider>()->setCenter({5, 0, 0});
         },
         "TriggerEnter"},
        {"center back",
         [&] {
             sensor.getComponent<Collider>()->setCenter({0, 0, 0});
         },
         "TriggerExit"},
        {"moved into the post by a script",
         [&] {
             sensor.transform().setLocalPosition({5, 0, 0});
         },
         "TriggerEnter"},
        {"moved back",
         [&] {
             sensor.transform().setLocalPosition({0, 0, 0});
         },
         "TriggerExit"},
        {"put under a part of the body that stands in the post",
         [&] {
             arm.transform().setLocalPosition({5, 0, 0});
             // The sensor's local position is zero by now and is kept, so it lands where the arm
             // is, at x = 5 in the post.
             sensor.setParent(&arm, false);
         },
         "TriggerEnter"},
        {"still on the part", [] {}, ""},
        {"the part moved back",
         [&] {
             arm.transform().setLocalPosition({0, 0, 0});
         },
         "TriggerExit"},
        {"the part moved into the post again",
         [&] {
             arm.transform().setLocalPosition({5, 0, 0});
         },
         "TriggerEnter"},
        {"and back",
         [&] {
             arm.transform().setLocalPosition({0, 0, 0});
         },
         "TriggerExit"},
        {"the part stretched into the post",
         [&] {
             // The sensor inherits the stretch: its half width grows from 0.5 to 5, which reaches
             // past the post's near face at 4.5 although its centre stays in the truck.
             arm.transform().setLocalScale({10, 1, 1});
         },
         "TriggerEnter"},
        {"the stretch undone",
         [&] {
             arm.transform().setLocalScale({1, 1, 1});
         },
         "TriggerExit"},
        {"the part turned a quarter with the rider on it out front",
         [&] {
             // Before the turn this place is 5 m out along z, where there is no post; the arm's
             // quarter turn is what swings it to x = 5. The next case keeps the world pose, so it
             // must raise nothing, and after it the arm no longer carries the sensor.
             sensor.transform().setLocalPosition({0, 0, 5});
             arm.transform().setLocalEulerAngles({0, 90, 0});  // its z turns to the body's x
         },
         "TriggerEnter"},
        {"back under the body itself, where it was", [&] { sensor.setParent(&truck, true); }, ""},
        {"the part it left turned back",
         [&] {
             arm.transform().setLocalEulerAngles({0, 0, 0});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        steps(1);
        std::string heard;
        // Picks the event name out of the sensor's own lines: 7 is the length of "Sensor:", and
        // the last colon ends the name, so "Sensor:TriggerEnter:Post" gives "TriggerEnter". Two
        // events in one step would be joined and match no case.
        for (const std::string& l : log)
            if (l.rfind("Sensor:", 0) == 0 && l.find("Stay") == l.npos)
                heard += l.substr(7, l.rfind(':') - 7);
        EXPECT_EQ(heard, c.heard);
        log.clear();
    }
}

// A moving body writes its pose back through its parent's frame and its riders follow it
// with their place on it; whatever a script did to the parent, the rider or the chain just
// before, the step's pose lands where the object now reads it.
TEST_F(BulletTest, AMovingBodyAndItsRiderFollowWhateverHappenedToTheirChain) {
    Object& yard = engine.createObject("Yard");
    Object& other = engine.createObject("OtherYard");
    // Shifted and turned, so a pose written back without going through the parent's frame would
    // land visibly elsewhere.
    other.transform().setPosition({3, 1, -2});
    other.transform().setLocalEulerAngles({0, 30, 0});
    Object& truck = box("Truck", {0, 5, 0}, {2, 2, 4}, false, &yard);
    Rigidbody& rb = body(truck, 1000, false);
    rb.velocity = {1, 0, 0};                           // 0.02 m a step, nothing in its way
    Object& bed = engine.createObject("Bed", &truck);  // a part with no collider of its own
    Object& sensor = box("Sensor", {0, 5, 0}, {1, 1, 1}, true, &bed);
    // The body and its rider are in the world and moving before the first change is made.
    steps(2);
    log.clear();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool sensorInPost;  // after the step
    };
    // Declared ahead of the cases because they capture it by reference: one case places a post,
    // later ones destroy and replace it, and the check in the loop reads the latest.
    Object* post = nullptr;
    const Case cases[] = {
        {"moving on", [] {}, false},
        {"parent moved by a script",
         [&] {
             yard.transform().setPosition({10, 0, 0});
         },
         false},
        {"parent turned",
         [&] {
             yard.transform().setLocalEulerAngles({0, 90, 0});
         },
         false},
        {"parent scaled",
         [&] {
             yard.transform().setLocalScale({2, 2, 2});
         },
         false},
        {"moved under another parent", [&] { truck.setParent(&other); }, false},
        {"rider moved on the body into a post",
         [&] {
             const Vec3 at = truck.transform().transformPoint({0, 0, 8});
             // Placed where the rider will be after the step, not where it is now: the body moves
             // on by 0.02 m along world x first.
             post = &box("Post", at + Vec3(0.02f, 0, 0), {2, 2, 2});
             sensor.transform().setLocalPosition({0, 0, 8});
         },
         true},
        {"rider moved back",
         [&] {
             sensor.transform().setLocalPosition({0, 0, 0});
         },
         false},
        {"part under the rider moved into another post",
         [&] {
             const Vec3 at = truck.transform().transformPoint({0, 0, -8});
             engine.destroy(*post);
             post = &box("Post", at + Vec3(0.02f, 0, 0), {2, 2, 2});
             // This time the rider keeps its place on the bed and the bed moves, so the rider's
             // new place on the body has to be worked out through the part between them.
             bed.transform().setLocalPosition({0, 0, -8});
         },
         true},
        {"part turned a quarter, the rider swung into a post beside the body",
         [&] {
             // With the bed turned a quarter about y, the rider's local z of -8 points along the
             // body's -x, which is where this post goes.
             const Vec3 at = truck.transform().transformPoint({-8, 0, 0});
             engine.destroy(*post);
             post = &box("Post", at + Vec3(0.02f, 0, 0), {2, 2, 2});
             bed.transform().setLocalPosition({0, 0, 0});
             bed.transform().setLocalEulerAngles({0, 90, 0});  // its z turns to the body's x
             sensor.transform().setLocalPosition({0, 0, -8});
         },
         true},
        {"part and rider back",
         [&] {
             bed.transform().setLocalEulerAngles({0, 0, 0});
             sensor.transform().setLocalPosition({0, 0, 0});
         },
         false},
        {"moved back under the first parent", [&] { truck.setParent(&yard); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Where the object reads itself now, one step of its speed on.
        const Vec3 expected = truck.transform().position() + Vec3(0.02f, 0, 0);
        // The step starts from the pose the change left. If the body kept its own older pose, the
        // truck would jump back to it and miss the expected point.
        steps(1);
        const Vec3 at = truck.transform().position();
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 1e-3f);
        EXPECT_NEAR(at.z, expected.z, 1e-3f);
        // Velocity is in world space: turning, scaling or swapping the parent must not bend it,
        // and being moved by a script must not add to it.
        EXPECT_NEAR(rb.velocity.x, 1.0f, 1e-4f);
        // Asks for the contact itself and not for an event, since the flag describes the state
        // after the step. The post is null until the first case that places one.
        const bool inPost = post && world->contacts().contains(*sensor.getComponent<Collider>(),
                                                               *post->getComponent<Collider>());
        EXPECT_EQ(inPost, c.sensorInPost);
    }
}

TEST_F(BulletTest, AStillColliderJoinsABodyGivenToItsParentAndStaysWhenTheBodyGoes) {
    ground();
    Object& frame = engine.createObject("Frame");
    frame.transform().setPosition({0, 5, 0});
    Object& crate = box("Crate", {0, 5, 0}, {1, 1, 1}, false, &frame);
    steps(10);
    EXPECT_EQ(crate.transform().position().y, 5.0f);  // a static stands

    // The body goes to the parent, which has no collider; the crate's shape, until now a static,
    // must be taken over by it or the frame would fall without it or hang.
    Rigidbody& rb = body(frame);
    steps(25);
    const float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 4.0f);  // part of the frame's body now: it falls
    // The crate would rest on the ground at 0.5, so a value above 0.4 shows that it has not sunk
    // through.
    EXPECT_GT(fallen, 0.4f);

    engine.destroy(rb);
    // Gives the removal time to take effect before the height is read; from there on it is
    // compared exactly, so no remaining speed may move the crate.
    steps(2);
    const float left = crate.transform().position().y;
    steps(25);
    EXPECT_EQ(crate.transform().position().y, left);  // a static again: held where it is
    EXPECT_EQ(bullet->bodyCount(), 0u);
    // The ground and the crate: the change from static to part of a body and back leaves no
    // duplicate.
    EXPECT_EQ(bullet->colliderCount(), 2u);
}

// The parts overlap the truck and the wall stands inside the yard, so the forbidden pairs would be
// reported if they were not filtered out. The checks at the end show that the permitted ones do
// arrive, since an empty log would satisfy the loop.
TEST_F(BulletTest, PartsOfOneBodyNeverPairAndStaticsNeverPairWithEachOther) {
    // A vehicle with a trigger and a solid part of its own, standing inside a static
    // trigger that overlaps a static wall.
    Object& truck = box("Truck", {0, 0, 0}, {2, 2, 4});
    auto& rb = body(truck, 1000, false);
    rb.isKinematic = true;
    box("BackTrigger", {0, 0, -2}, {2, 1, 1}, true, &truck);
    box("Bed", {0, 1, -1}, {2, 0.5f, 2}, false, &truck);
    box("Yard", {0, 0, 0}, {10, 10, 10}, true);
    box("Wall", {3, 0, 0}, {1, 5, 10});
    steps(2);
    auto own = [](const std::string& name) {
        return name == "Truck" || name == "BackTrigger" || name == "Bed";
    };
    for (const auto& l : log) {
        SCOPED_TRACE(l);
        // A line reads hearer:event:other, so the text before the first colon and after the last
        // one gives the two names.
        const std::string hearer = l.substr(0, l.find(':'));
        const std::string other = l.substr(l.rfind(':') + 1);
        EXPECT_FALSE(own(hearer) && own(other)) << "the truck's own parts report each other";
        EXPECT_FALSE((hearer == "Wall" && other == "Yard") ||
                     (hearer == "Yard" && other == "Wall"));
    }
    EXPECT_GT(count("Yard:TriggerEnter:BackTrigger"), 0);
    EXPECT_GT(count("Yard:TriggerEnter:Bed"), 0);
    // The truck's body hears its parts' contacts too.
    EXPECT_GT(count("Truck:TriggerEnter:Yard"), 0);
}

TEST_F(BulletTest, LayersThatDoNotPairNeitherReportNorPush) {
    ground();
    // The ghost goes on layer 5 while the ground keeps its own. Resting on the ground it would
    // stay at y = 0.5, so a height below -1 can be reached only by passing through.
    world->layers().set(0, 5, false);
    Object& ghost = box("Ghost", {0, 2, 0});
    ghost.getComponent<Collider>()->setLayer(5);
    body(ghost, 1);
    seconds(1.5f);
    EXPECT_LT(ghost.transform().position().y, -1.0f);  // fell through the ground
    EXPECT_EQ(count("Ghost:CollisionEnter:Ground"), 0);
}

}  // namespace
}  // namespace rc::phystest
