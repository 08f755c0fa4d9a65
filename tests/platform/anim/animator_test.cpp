/*
 * Checks how an Animator drives the clips on its object from named parameters. A test sets a float
 * or a bool, runs frames, and reads the result from the clip's angle or from the transform that
 * the clip moves. "Direction" turns joints at a steady rate, while bools send poses to a target
 * value in a given time. Scenes are mostly built dormant, filled in and then woken, so that the
 * clips have their data before they start. Disabling the Animator freezes its clips where they
 * are, and enabling it lets them go on from there.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/anim/anim_components.h"
#include "platform/anim/joint_clip.h"
#include "platform/anim/pose_clip.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace rc {
namespace {

// An eighth of a second is exact in binary and gives round steps: 8 deg/s turns 1 degree a frame,
// 80 deg/s turns 10, and a pose of 0.5 s takes four frames.
constexpr double kFrame = 0.125;

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() { resetProcessState(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }

    /// A truck whose Animator tips its bed about z at 8 deg/s × "Direction".
    struct Truck {
        Object* body;
        Object* bed;
        Animator* anim;
        JointClip* clip;
    };
    // The clip's `angle` and the bed's own rotation are set to the same start, because the scene
    // pose is taken as already turned by `angle`. Starting at 20 and lowering for five frames
    // reads 15; counting the start twice would give 35.
    Truck truck(float minAngle, float maxAngle, float startAngle) {
        Object& body = engine.createDormant("Dumper");
        Object& bed = engine.createDormant("Bed", &body);
        auto& anim = body.addComponent<Animator>();
        auto& clip = body.addComponent<JointClip>();
        clip.target = bed.ref();
        clip.axis = {0, 0, 1};
        clip.speed = 8;
        clip.minAngle = minAngle;
        clip.maxAngle = maxAngle;
        clip.angle = startAngle;
        bed.transform().setLocalEulerAngles({0, 0, startAngle});
        engine.wake(body);
        return {&body, &bed, &anim, &clip};
    }

    Engine engine;
};

// Pressing sets "Direction" and enables the controller; releasing disables it. The joint
// turns one degree a frame while enabled, stops at its limits and holds when disabled.
TEST_F(AnimatorTest, DirectionTurnsAJointWhileEnabledWithinItsLimits) {
    struct Case {
        const char* name;
        float direction;
        bool enabled;
        float start;
        int frames;
        float expectedEulerZ;  // as read back, [0, 360)
    };
    // A hundred frames would turn 100 degrees, so the long cases show the limits of 40 and -5 at
    // work. The lower one reads as 355 because angles come back in [0, 360).
    const Case cases[] = {
        {"raising", 1, true, 0, 10, 10},
        {"raising stops at the top", 1, true, 0, 100, 40},
        {"lowering", -1, true, 20, 5, 15},
        {"lowering stops at the bottom below level", -1, true, 0, 100, 355},
        {"disabled holds", 1, false, 12, 10, 12},
        {"disabled holds while lowering", -1, false, 12, 10, 12},
        {"direction 0 holds", 0, true, 12, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.clearScene();
        Truck t = truck(-5, 40, c.start);
        t.anim->setFloat("Direction", c.direction);
        t.anim->setEnabled(c.enabled);
        frames(c.frames);
        EXPECT_NEAR(t.bed->transform().localEulerAngles().z, c.expectedEulerZ, 1e-3);
    }
}

// Sixteen frames raise the bed to 16 degrees, sixteen disabled ones add nothing, and six frames of
// lowering give 16 - 6 = 10. Time spent disabled must not be caught up on enabling.
TEST_F(AnimatorTest, PressReleasePressGoesOnFromWhereItFroze) {
    Truck t = truck(0, 40, 0);
    t.anim->setEnabled(false);
    frames(3);

    t.anim->setFloat("Direction", 1);  // OnPressed_UP
    t.anim->setEnabled(true);
    frames(16);
    EXPECT_NEAR(t.clip->angle, 16, 1e-4);

    t.anim->setEnabled(false);  // OnReleased_UP
    frames(16);
    EXPECT_NEAR(t.clip->angle, 16, 1e-4);
    EXPECT_NEAR(t.bed->transform().localEulerAngles().z, 16, 1e-3);

    t.anim->setFloat("Direction", -1);  // OnPressed_Down
    t.anim->setEnabled(true);
    frames(6);
    EXPECT_NEAR(t.bed->transform().localEulerAngles().z, 10, 1e-3);

    engine.time().setTimeScale(0);  // the pause dialog holds animation too
    frames(6);
    EXPECT_NEAR(t.bed->transform().localEulerAngles().z, 10, 1e-3);
}

TEST_F(AnimatorTest, JointTurnsAboutItsAxisOnTopOfTheScenePose) {
    Object& arm = engine.createDormant("Arm");
    Object& bucket = engine.createDormant("Bucket", &arm);
    bucket.transform().setLocalEulerAngles({0, 90, 0});
    arm.addComponent<Animator>().setFloat("Direction", 1);
    auto& clip = arm.addComponent<JointClip>();
    clip.target = bucket.ref();
    clip.axis = {1, 0, 0};
    clip.speed = 80;
    clip.maxAngle = 90;
    engine.wake(arm);
    frames(3);  // 30 degrees about the bucket's own x, after its 90 degree yaw
    Vec3 e = bucket.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
}

// The privacy panel: "enablePanel" scales it in, "disablePanel" (set while "enablePanel"
// stays true) scales it out; the bool raised last wins.
TEST_F(AnimatorTest, BoolParametersDriveAPose) {
    Object& panel = engine.createDormant("privacyPanel");
    panel.transform().setLocalScale({0, 0, 0});
    auto& anim = panel.addComponent<Animator>();
    auto& in = panel.addComponent<PoseClip>();
    in.parameter = "enablePanel";
    in.property = "localScale";
    in.value = {1, 1, 1};
    in.seconds = 0.5f;
    auto& out = panel.addComponent<PoseClip>();
    out.parameter = "disablePanel";
    out.property = "localScale";
    out.value = {0, 0, 0};
    out.seconds = 0.5f;
    auto& slide = panel.addComponent<PoseClip>();
    slide.parameter = "enablePanel";
    slide.property = "localPosition";
    slide.value = {0, 100, 0};
    slide.seconds = 0.25f;
    engine.wake(panel);

    frames(3);
    EXPECT_EQ(panel.transform().localScale(), Vec3(0, 0, 0)) << "no bool set: nothing moves";

    anim.setBool("enablePanel", true);
    EXPECT_TRUE(anim.getBool("enablePanel"));
    // Two frames are 0.25 s: half of the 0.5 s scaling, so 0.5, but the whole of the slide, so
    // 100. The two clips share a parameter and keep their own durations.
    frames(2);
    EXPECT_NEAR(panel.transform().localScale().x, 0.5f, 1e-5);
    EXPECT_NEAR(panel.transform().localPosition().y, 100, 1e-4) << "other property, own pace";
    frames(10);
    EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-6);

    // Both bools are now true and both clips want the scale. The one raised later wins, and one
    // frame of its four takes the scale from 1 to 0.75.
    anim.setBool("disablePanel", true);
    frames(1);
    EXPECT_NEAR(panel.transform().localScale().x, 0.75f, 1e-5);

    anim.setEnabled(false);  // frozen mid-way
    frames(5);
    EXPECT_NEAR(panel.transform().localScale().x, 0.75f, 1e-5);
    anim.setEnabled(true);
    // The three frames left of the four finish the move, so the frozen time did not count towards
    // it.
    frames(3);
    EXPECT_NEAR(panel.transform().localScale().x, 0, 1e-6);

    // Lowering "disablePanel" hands the property back to the clip still raised, which
    // starts again from where the panel is.
    anim.setBool("disablePanel", false);
    frames(2);
    EXPECT_NEAR(panel.transform().localScale().x, 0.5f, 1e-5);
}

// The controller keeps its object's clips between frames; one added or destroyed while it
// runs joins or leaves from the next frame.
TEST_F(AnimatorTest, ClipsAddedOrDestroyedWhileRunningJoinOrLeave) {
    Truck t = truck(0, 90, 0);
    t.anim->setFloat("Direction", 1);
    frames(2);
    EXPECT_NEAR(t.clip->angle, 2, 1e-4);

    Object& light = engine.createObject("Beacon", t.body);
    auto& spin = t.body->addComponent<JointClip>();
    spin.target = light.ref();
    spin.axis = {0, 1, 0};
    spin.speed = 80;
    spin.maxAngle = 360;
    frames(1);
    EXPECT_NEAR(spin.angle, 10, 1e-4) << "the new clip moves";
    EXPECT_NEAR(t.clip->angle, 3, 1e-4);

    // The bed keeps the 3 degrees it had reached and does not spring back. It is read through its
    // transform because `t.clip` no longer points at a live clip; the other clip goes on from 10
    // to 40.
    engine.destroy(*t.clip);
    frames(3);
    EXPECT_NEAR(t.bed->transform().localEulerAngles().z, 3, 1e-3) << "the destroyed clip is gone";
    EXPECT_NEAR(spin.angle, 40, 1e-4);
}

TEST_F(AnimatorTest, ParametersReadDefaultsAndAreSetByName) {
    Object& obj = engine.createObject("cam");
    auto& anim = obj.addComponent<Animator>();
    EXPECT_EQ(anim.getFloat("Direction"), 0.0f);
    EXPECT_FALSE(anim.getBool("enablePanel"));
    anim.setBool("enablePanel", true);
    anim.setBool("enablePanel", false);
    EXPECT_FALSE(anim.getBool("enablePanel"));

    // Scenes and scripts reach these methods by their reflected names, which start with a capital
    // unlike the C++ ones, and pass the arguments as Values.
    const TypeInfo& t = Animator::type();
    t.method("SetFloat")->call(anim, {Value("Direction"), Value(-1.0f)});
    t.method("SetBool")->call(anim, {Value("enablePanel"), Value(true)});
    EXPECT_EQ(anim.getFloat("Direction"), -1.0f);
    EXPECT_TRUE(anim.getBool("enablePanel"));
}

TEST_F(AnimatorTest, ClipsWithBadDataSayWhereAndStayStill) {
    struct Case {
        const char* name;
        bool pose;
        const char* expectedText;
    };
    const Case cases[] = {
        {"unknown pose property", true, "PoseClip.property \"colour\""},
        {"zero joint axis", false, "JointClip.axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.clearScene();
        Object& root = engine.createDormant("Level3");
        Object& door = engine.createDormant("Door", &root);
        auto& anim = door.addComponent<Animator>();
        anim.setFloat("Direction", 1);
        if (c.pose) {
            auto& clip = door.addComponent<PoseClip>();
            clip.property = "colour";
            clip.value = {5, 5, 5};
        } else {
            door.addComponent<JointClip>().axis = {0, 0, 0};
        }
        // The capture starts before waking, so a message is caught whether it comes on waking or
        // in the first frames. It has to give the object's full path and the bad field.
        testing::internal::CaptureStderr();
        engine.wake(root);
        frames(3);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("/Level3/Door"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expectedText), std::string::npos) << err;
        EXPECT_EQ(door.transform().localPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(door.transform().localEulerAngles(), Vec3(0, 0, 0));
    }
}

TEST_F(AnimatorTest, ACopyStartsFromItsOwnPose) {
    Truck t = truck(0, 40, 0);
    t.anim->setFloat("Direction", 1);
    frames(10);
    // The copy is taken at 10 degrees, and its clip must carry that angle over and aim at the
    // copy's own bed. Five frames then give 15 there, while the original, disabled, stays at 10; a
    // clip still aimed at the original's bed would fail both checks.
    Object& copy = engine.instantiate(*t.body);
    Object* copyBed = copy.findChild("Bed");
    ASSERT_NE(copyBed, nullptr);
    auto* copyAnim = copy.getComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    copyAnim->setFloat("Direction", 1);
    t.anim->setEnabled(false);
    frames(5);
    EXPECT_NEAR(t.bed->transform().localEulerAngles().z, 10, 1e-3) << "the original is frozen";
    EXPECT_NEAR(copyBed->transform().localEulerAngles().z, 15, 1e-3)
        << "the copy turns its own bed";
}

TEST(AnimRegistry, ExposesEveryClassByName) {
    Registry registry;
    registerAnimComponents(registry);
    for (const char* name : {"Animator", "JointClip", "PoseClip", "ParticleSystem", "PathMover"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    EXPECT_TRUE(registry.find("JointClip")->field("target")->optional);
    EXPECT_FALSE(registry.find("PathMover")->field("waypoints")->optional);
}

}  // namespace
}  // namespace rc
