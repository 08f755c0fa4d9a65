// Sleeping bodies on the Bullet backend, one rule at a time: a body at rest falls asleep and
// holds still; what a script does to it wakes it; a driver's input wakes a parked vehicle;
// a kinematic mover, an awake body or a collider placed, moved or taken away wakes what
// rests there; contacts of sleeping bodies go on reporting stays.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/driving_controller.h"
#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

class BulletSleep : public BulletTest {
protected:
    BulletSleep() { ground(); }

    /// A 1 m crate of 10 kg dropped from just above `at` (its resting centre).
    Rigidbody& crate(std::string name, Vec3 at, Object* parent = nullptr) {
        Object& o = box(std::move(name), at + Vec3(0, 0.2f, 0), {1, 1, 1}, false, parent);
        return body(o, 10);
    }
    bool asleep(const Rigidbody& rb) const { return bullet->isAsleep(rb); }
    /// Steps until every body given sleeps; false after 5 s.
    bool untilAsleep(const std::vector<Rigidbody*>& given) {
        for (int i = 0; i < 250; ++i) {
            bool all = true;
            for (const Rigidbody* rb : given) all = all && asleep(*rb);
            if (all) return true;
            steps(1);
        }
        return false;
    }
    static Vec3 at(const Rigidbody& rb) { return rb.transform().position(); }
};

TEST_F(BulletSleep, ARestingBodyFallsAsleepAndHoldsStillWhileAMovingOneNeverDoes) {
    Rigidbody& resting = crate("Crate", {0, 0.5f, 0});
    Rigidbody& gliding = body(box("Glider", {0, 10, 0}), 10, false);
    gliding.velocity = {0.5f, 0, 0};  // slow, but moving: never at rest
    steps(5);
    EXPECT_FALSE(asleep(resting)) << "still falling";
    seconds(3);
    ASSERT_TRUE(asleep(resting));
    EXPECT_FALSE(asleep(gliding));

    const Vec3 pose = at(resting);
    const Quat turn = resting.transform().rotation();
    log.clear();
    steps(50);
    EXPECT_EQ(at(resting), pose);
    EXPECT_EQ(resting.transform().rotation(), turn);
    EXPECT_EQ(resting.velocity, Vec3(0));
    EXPECT_NEAR(pose.y, 0.5f, 0.03f);
    EXPECT_EQ(count("Crate:CollisionStay:Ground"), 50) << "sleep cut the stays off";
    EXPECT_NEAR(at(gliding).x, 0.5f * (0.1f + 3.0f + 1.0f), 0.05f);
}

TEST_F(BulletSleep, WhatAScriptDoesToARestingBodyWakesItAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> act;
        std::function<void(Rigidbody&)> undo;  // after the check, so that it rests again
    };
    const Case cases[] = {
        {"velocity",
         [](Rigidbody& rb) {
             rb.velocity = {0, 2, 0};
         },
         nullptr},
        {"angular velocity",
         [](Rigidbody& rb) {
             rb.angularVelocity = {0, 2, 0};
         },
         nullptr},
        {"position", [](Rigidbody& rb) { rb.transform().setPosition(at(rb) + Vec3(0, 1, 0)); },
         nullptr},
        {"rotation",
         [](Rigidbody& rb) {
             rb.transform().setPosition(at(rb) + Vec3(0, 1, 0));
             rb.transform().setEulerAngles({0, 0, 30});
         },
         nullptr},
        {"parent moved",
         [](Rigidbody& rb) {
             Transform& holder = rb.object().parent()->transform();
             holder.setPosition(holder.position() + Vec3(0, 1, 0));
         },
         nullptr},
        {"kinematic and back", [](Rigidbody& rb) { rb.isKinematic = !rb.isKinematic; },
         [](Rigidbody& rb) { rb.isKinematic = false; }},
        {"gravity off", [](Rigidbody& rb) { rb.useGravity = false; },
         [](Rigidbody& rb) { rb.useGravity = true; }},
        {"mass", [](Rigidbody& rb) { rb.mass = 40; }, nullptr},
    };
    std::vector<Rigidbody*> crates;
    float x = 0;
    for (const Case& c : cases) {
        Object* parent = nullptr;
        if (std::string(c.name) == "parent moved") parent = &engine.createObject("Holder");
        crates.push_back(&crate(c.name, {x += 4, 0.5f, 0}, parent));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(untilAsleep(crates));
        cases[i].act(*crates[i]);
        if (std::string(cases[i].name) == "kinematic and back") {
            steps(1);
            cases[i].act(*crates[i]);
        }
        steps(1);
        EXPECT_FALSE(asleep(*crates[i]));
        for (size_t j = 0; j < crates.size(); ++j) {
            if (j == i) continue;
            EXPECT_TRUE(asleep(*crates[j])) << crates[j]->object().name() << " woke too";
        }
        if (cases[i].undo) cases[i].undo(*crates[i]);
    }
    // Woken, each moved as the script said and came to rest again.
    ASSERT_TRUE(untilAsleep(crates));
    EXPECT_NE(crates[1]->transform().rotation(), Quat(1, 0, 0, 0));  // spun on the spot
    EXPECT_NEAR(at(*crates[3]).y, 0.5f, 0.03f);                      // fell back flat
}

TEST_F(BulletSleep, ADriversInputWakesAParkedVehicleWhoseWheelsRestWhileItSleeps) {
    Object& v = box("Truck", {0, 1.6f, 0}, {2.6f, 2, 6});
    Rigidbody& rb = body(v, 12000);
    auto& d = v.addComponent<DrivingController>();
    d.kind = "truck";
    d.awake();
    seconds(1);
    ASSERT_TRUE(untilAsleep({&rb})) << "a vehicle parked on its wheels never slept";
    const Vec3 parked = at(rb);
    seconds(1);
    EXPECT_EQ(at(rb), parked) << "the suspension still worked while asleep";
    EXPECT_EQ(d.speed, 0);

    struct Case {
        const char* name;
        std::function<void()> press, release;
    };
    const Case cases[] = {
        {"throttle", [&] { d.throttleInput = 1; }, [&] { d.throttleInput = 0; }},
        {"steering", [&] { d.steerInput = -1; }, [&] { d.steerInput = 0; }},
        {"brake", [&] { d.brakeInput = 1; }, [&] { d.brakeInput = 0; }},
        {"speed set by a script", [&] { d.speed = 10; }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(untilAsleep({&rb}));
        const Vec3 from = at(rb);
        c.press();
        steps(1);
        EXPECT_FALSE(asleep(rb));
        steps(10);
        c.release();
        if (std::string(c.name) != "steering") {  // steering alone drives no wheel
            EXPECT_GT(glm::length(at(rb) - from), 0.01f) << "woke but did not move";
        }
    }
    d.handbrakeInput = 1;  // a parked vehicle's handbrake moves nothing
    ASSERT_TRUE(untilAsleep({&rb}));
}

TEST_F(BulletSleep, AKinematicMoverOrAnAwakeBodyWakesWhatRestsAgainstIt) {
    // A kinematic lift with a crate on it, lowered by half a metre.
    Object& lift = box("Lift", {0, 1, 0}, {3, 0.5f, 3});
    body(lift).isKinematic = true;
    Rigidbody& onLift = crate("OnLift", {0, 1.75f, 0});
    // A kinematic truck whose bed (a solid part) tips a crate off.
    Object& truck = box("Truck", {10, 1, 0}, {2, 0.5f, 2});
    body(truck).isKinematic = true;
    Object& bed = box("Bed", {10, 2, 0}, {2.5f, 0.2f, 4}, false, &truck);
    Rigidbody& inBed = crate("InBed", {10, 2.6f, 0});
    // A crate in the path of a sliding block.
    Rigidbody& inPath = crate("InPath", {20, 0.5f, 0});
    ASSERT_TRUE(untilAsleep({&onLift, &inBed, &inPath}));
    seconds(1);
    ASSERT_TRUE(asleep(onLift) && asleep(inBed) && asleep(inPath));

    EXPECT_TRUE(bullet->isAsleep(*lift.getComponent<Rigidbody>())) << "a kinematic body not moved";
    lift.transform().setPosition({0, 0.5f, 0});
    steps(1);
    EXPECT_FALSE(asleep(onLift));
    EXPECT_TRUE(asleep(inBed) && asleep(inPath));
    seconds(1);
    EXPECT_NEAR(at(onLift).y, 1.25f, 0.05f);

    for (int i = 1; i <= 30; ++i) {  // 45 degrees in 0.6 s
        bed.transform().setLocalEulerAngles({0, 0, 1.5f * static_cast<float>(i)});
        steps(1);
    }
    EXPECT_FALSE(asleep(inBed));
    seconds(2);
    EXPECT_LT(at(inBed).y, 1.0f) << "the tipped bed did not pour the crate off";

    Rigidbody& slider = body(box("Slider", {17, 0.5f, 0}), 50);
    slider.velocity = {8, 0, 0};
    seconds(1);
    EXPECT_GT(at(inPath).x, 20.3f) << "the block did not push the sleeping crate";
}

TEST_F(BulletSleep, CollidersPlacedMovedOrTakenAwayWakeWhatRestsThere) {
    struct Case {
        const char* name;
        float restY;  // where the crate rests after the change
        std::function<void(Object& slab, Rigidbody& crate)> act;
    };
    const Case cases[] = {
        {"slab disabled", 0.5f,
         [](Object& s, Rigidbody&) { s.getComponent<Collider>()->setEnabled(false); }},
        {"slab deactivated", 0.5f, [](Object& s, Rigidbody&) { s.setActive(false); }},
        {"slab lowered", 1.0f,
         [](Object& s, Rigidbody&) {
             s.transform().setPosition(s.transform().position() - Vec3(0, 0.5f, 0));
         }},
        {"slab made thinner", 1.2f,
         [](Object& s, Rigidbody&) {
             s.getComponent<BoxCollider>()->setSize({2, 0.4f, 2});
         }},
        {"slab moved aside by its center", 0.5f,
         [](Object& s, Rigidbody&) {
             s.getComponent<Collider>()->setCenter({2.5f, 0, 0});
         }},
        {"a block placed under it, lifting it", 1.6f,
         [this](Object& s, Rigidbody&) {
             box("Block", s.transform().position() + Vec3(0, 0.2f, 0), {1.5f, 0.8f, 1.5f});
         }},
    };
    std::vector<Object*> slabs;
    std::vector<Rigidbody*> crates;
    float x = 0;
    for (const Case& c : cases) {
        slabs.push_back(&box(std::string("Slab ") + c.name, {x += 5, 0.5f, 0}, {2, 1, 2}));
        crates.push_back(&crate(c.name, {x, 1.5f, 0}));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(untilAsleep(crates));
        cases[i].act(*slabs[i], *crates[i]);
        steps(1);
        EXPECT_FALSE(asleep(*crates[i]));
        for (size_t j = 0; j < crates.size(); ++j) {
            if (j == i) continue;
            EXPECT_TRUE(asleep(*crates[j])) << crates[j]->object().name() << " woke too";
        }
        seconds(2);
        EXPECT_NEAR(at(*crates[i]).y, cases[i].restY, 0.1f);
    }

    // A parked vehicle stands on its wheel rays, not on contacts: taking the slab away
    // under its wheels wakes it all the same.
    Object& slab = box("VehicleSlab", {40, 0.5f, 0}, {4, 1, 8});
    Object& v = box("Truck", {40, 2.6f, 0}, {2.6f, 2, 6});
    Rigidbody& rb = body(v, 8000);
    v.addComponent<DrivingController>();
    seconds(1);
    ASSERT_TRUE(untilAsleep({&rb}));
    const float parkedY = at(rb).y;
    slab.getComponent<Collider>()->setEnabled(false);
    seconds(2);
    EXPECT_LT(at(rb).y, parkedY - 0.8f) << "the vehicle hung in the air";
}

TEST_F(BulletSleep, TriggerStaysGoOnWhileTheBodiesInsideSleep) {
    box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    Rigidbody& inside = crate("Crate", {0, 0.5f, 0});
    box("Tag", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, true, &inside.object());  // rides on it
    Object& lift = box("Lift", {10, 1, 0}, {1, 1, 1});
    body(lift).isKinematic = true;
    box("LiftZone", {10, 1, 0}, {3, 3, 3}, true);
    Rigidbody& far = crate("Far", {20, 0.5f, 0});
    ASSERT_TRUE(untilAsleep({&inside, &far}));
    seconds(1);
    ASSERT_TRUE(asleep(inside));
    log.clear();
    steps(50);
    EXPECT_EQ(count("Zone:TriggerStay:Crate"), 50);
    EXPECT_EQ(count("Zone:TriggerStay:Tag"), 50) << "a trigger riding on a sleeping body";
    EXPECT_EQ(count("Zone:TriggerEnter:Crate") + count("Zone:TriggerExit:Crate"), 0);
    EXPECT_EQ(count("LiftZone:TriggerStay:Lift"), 50) << "a kinematic body that is not moved";

    // A trigger placed over a sleeping body, moved off it and back.
    Object& late = box("Late", {20, 1, 0}, {3, 3, 3}, true);
    steps(1);
    EXPECT_EQ(count("Far:TriggerEnter:Late"), 1);
    steps(5);
    EXPECT_EQ(count("Far:TriggerStay:Late"), 5);
    late.transform().setPosition({30, 1, 0});
    steps(1);
    EXPECT_EQ(count("Far:TriggerExit:Late"), 1);
    late.transform().setPosition({20, 1, 0});
    steps(2);
    EXPECT_EQ(count("Far:TriggerEnter:Late"), 2);
    EXPECT_EQ(count("Far:TriggerStay:Late"), 6);
    EXPECT_TRUE(asleep(far)) << "a trigger woke what it only overlaps";

    // A trigger riding on a sleeping body: a wall placed across it, and the trigger moved
    // on its own into another zone, are both found.
    Object& tag = box("FarTag", {20, 0.5f, 1.2f}, {0.4f, 0.4f, 0.4f}, true, &far.object());
    steps(2);
    box("Wall", {20, 0.5f, 1.35f}, {0.2f, 0.2f, 0.2f});  // clear of the body itself
    steps(1);
    EXPECT_EQ(count("FarTag:TriggerEnter:Wall"), 1);
    box("Pen", {20, 3, 0}, {1, 1, 1}, true);
    tag.transform().setPosition({20, 3, 0});
    steps(1);
    EXPECT_EQ(count("Pen:TriggerEnter:FarTag"), 1);
    steps(5);
    EXPECT_EQ(count("Pen:TriggerStay:FarTag"), 5);
    EXPECT_EQ(count("FarTag:TriggerExit:Wall"), 1);
    EXPECT_TRUE(asleep(far));
}

}  // namespace
}  // namespace rc::phystest
