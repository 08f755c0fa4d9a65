// The walker on Bullet (walks, turns, falls, steps up, stops at walls and steep slopes) and
// the working parts of a vehicle whose colliders follow their turned or animated transforms.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/anim/joint_clip.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/walker_controller.h"
#include "platform/services/joystick.h"
#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

class BulletWalker : public BulletTest {
protected:
    BulletWalker() { ground(); }
    WalkerController& walker(Vec3 at) {
        Object& w = engine.createObject("ThirdPerson");
        w.transform().setPosition(at);
        w.addComponent<Rigidbody>().isKinematic = true;
        auto& c = w.addComponent<CapsuleCollider>();
        c.setRadius(0.3f);
        c.setHeight(1.8f);
        return w.addComponent<WalkerController>();
    }
    static Vec3 at(const WalkerController& w) { return w.transform().position(); }
};

TEST_F(BulletWalker, FallsWalksTurnsClimbsAStepAndStopsAtAWall) {
    WalkerController& w = walker({0, 3, 0});
    seconds(2);
    EXPECT_NEAR(at(w).y, 0.9f, 0.1f);  // fell onto the ground
    EXPECT_TRUE(w.grounded);

    box("Step", {0, 0.125f, 4}, {4, 0.25f, 2});  // a 25 cm kerb from z = 3 to 5
    box("Wall", {0, 1.5f, 8}, {6, 3, 1});        // face at z = 7.5
    w.forwardInput = 1;
    seconds(1.5f);
    EXPECT_GT(at(w).z, 3.6f);
    EXPECT_NEAR(at(w).y, 1.15f, 0.12f);  // up on the kerb
    seconds(4);
    EXPECT_LT(at(w).z, 7.5f - 0.25f);  // against the wall, not through it
    EXPECT_GT(at(w).z, 6.5f);
    const float x = at(w).x;
    EXPECT_NEAR(x, 0, 0.05f);

    w.forwardInput = 0;
    w.turnInput = 1;  // half a turn at 120 degrees a second
    seconds(1.5f);
    EXPECT_NEAR(w.transform().eulerAngles().y, 180, 2);
    w.turnInput = 0;
    w.forwardInput = 1;  // walks away, down the kerb
    seconds(3);
    EXPECT_LT(at(w).z, 1.0f);
    EXPECT_NEAR(at(w).y, 0.9f, 0.1f);
}

TEST_F(BulletWalker, AWallTooHighToStepAndCanControlOffStopIt) {
    WalkerController& w = walker({0, 0.9f, 0});
    box("Block", {0, 0.4f, 3}, {4, 0.8f, 1});  // 80 cm: far over the step height
    w.forwardInput = 1;
    seconds(3);
    EXPECT_LT(at(w).z, 2.5f - 0.25f);
    EXPECT_NEAR(at(w).y, 0.9f, 0.1f);

    w.canControl = false;
    w.transform().setPosition({10, 0.9f, 0});  // a script places it: it is teleported
    seconds(1);
    EXPECT_NEAR(at(w).x, 10, 0.01f);
    EXPECT_NEAR(at(w).z, 0, 0.01f);
}

class BulletJoints : public BulletTest {};

TEST_F(BulletJoints, TheArmJoysticksBringTheBucketIntoTheDumpWindowAndItsColliderFollows) {
    // An excavator held still (kinematic), its bucket a hinged child turned about local z by
    // a stick within limits, with the bucket's trigger at its tip.
    Object& exc = box("Excavator", {0, 1.5f, 0}, {3, 3, 5});
    body(exc).isKinematic = true;
    Object& bucket = engine.createObject("Bucket", &exc);
    bucket.transform().setLocalPosition({0, 0, 4});
    Object& tip = box("BucketTip", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, true, &bucket);
    tip.transform().setLocalPosition({0, 2, 0});
    Object& stick = engine.createObject("BucketStick");
    auto& js = stick.addComponent<Joystick>();
    js.target = bucket.ref();
    js.horizontalTurns = "z";
    js.speed = 40;
    js.horizontalMin = 0;
    js.horizontalMax = 120;
    // Where the tip is when the bucket stands at 80 degrees about z: (-2 sin 80, 2 cos 80).
    Object& drop = box("DropZone", {-1.97f, 1.5f + 0.35f, 4}, {0.6f, 0.6f, 0.6f}, true);
    (void)drop;
    steps(2);
    EXPECT_EQ(count("DropZone:TriggerEnter:BucketTip"), 0);

    js.setAxes(1, 0);
    float z = 0;
    int guard = 0;
    while ((z = bucket.transform().localEulerAngles().z) < 78 && ++guard < 500) steps(1);
    js.release();
    steps(2);
    z = bucket.transform().localEulerAngles().z;
    EXPECT_GE(z, 75);
    EXPECT_LE(z, 85);
    EXPECT_EQ(count("DropZone:TriggerEnter:BucketTip"), 1);

    js.setAxes(-1, 0);  // and back out of the window
    seconds(1);
    js.release();
    steps(2);
    EXPECT_LT(bucket.transform().localEulerAngles().z, 75);
    EXPECT_EQ(count("DropZone:TriggerExit:BucketTip"), 1);

    js.setAxes(1, 0);  // the limit holds however long the stick is held
    seconds(5);
    EXPECT_NEAR(bucket.transform().localEulerAngles().z, 120, 0.01f);
}

TEST_F(BulletJoints, TheBedTipsPastTwentyDegreesWhileHeldAndHoldsWhenReleased) {
    // A dump truck's bed: a solid part of the truck's body hinged at its back, animated by a
    // joint clip while the Direction parameter is 1. A probe above the truck sits where the
    // bed's front end reaches at 30 degrees.
    ground();
    Object& truck = box("Truck", {0, 1, 0}, {2.6f, 1, 6});
    body(truck, 8000).isKinematic = true;
    Object& hinge = engine.createObject("BedHinge", &truck);
    hinge.transform().setLocalPosition({0, 0.75f, -3});
    Object& bed = box("Bed", {0, 0, 0}, {2.4f, 0.3f, 5.5f}, false, &hinge);
    bed.transform().setLocalPosition({0, 0, 2.75f});
    auto& anim = hinge.addComponent<Animator>();
    auto& clip = hinge.addComponent<JointClip>();
    clip.axis = {-1, 0, 0};  // the front goes up
    clip.speed = 15;
    clip.minAngle = 0;
    clip.maxAngle = 45;
    box("TipProbe", {0, 1.75f + 5.5f * 0.5f - 0.1f, -3 + 5.5f * 0.866f}, {0.6f, 0.3f, 0.6f}, true);
    seconds(1);
    EXPECT_EQ(count("TipProbe:TriggerEnter:Bed"), 0);

    anim.setFloat("Direction", 1);  // the raise button held
    seconds(2);
    const float tilt = 360 - hinge.transform().localEulerAngles().x;
    EXPECT_GT(tilt, 20);
    EXPECT_EQ(count("TipProbe:TriggerEnter:Bed"), 1);    // the bed's collider went up with it
    EXPECT_EQ(count("Truck:TriggerEnter:TipProbe"), 1);  // and the truck hears its part
    anim.setEnabled(false);  // released: the controller freezes the pose
    seconds(1);
    EXPECT_NEAR(360 - hinge.transform().localEulerAngles().x, tilt, 0.01f);
    EXPECT_EQ(count("TipProbe:TriggerExit:Bed"), 0);

    anim.setEnabled(true);
    anim.setFloat("Direction", -1);  // lowered again: the bed leaves the probe
    seconds(3);
    EXPECT_NEAR(hinge.transform().localEulerAngles().x, 0, 0.01f);
    EXPECT_EQ(count("TipProbe:TriggerExit:Bed"), 1);
}

}  // namespace
}  // namespace rc::phystest
