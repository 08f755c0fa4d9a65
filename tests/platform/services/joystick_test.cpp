/*
 * Sets a joystick's axes directly and checks what follows: the clamped values, the turning of a
 * target object, and whether the stick counts as shown. setAxes() stores a deflection, each frame
 * turns it into degrees at the stick's speed, and offset() tells how far an axis has turned from
 * where it began. The target's own angles are checked beside the offset, because the starting pose
 * and other scripts affect them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/joystick.h"
#include "platform/ui/image.h"

namespace rc {
namespace {

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }

    /// A stick turning the boom about z (vertical axis) and y (horizontal axis).
    Joystick& makeStick() {
        auto& j = stickObject.addComponent<Joystick>();
        j.target = boom.ref();
        j.horizontalTurns = "y";
        j.verticalTurns = "z";
        // A full deflection turns 10 degrees per second, so one 0.1 s frame is one degree.
        j.speed = 10;
        // The limits bound the offset from the starting angle, not the angle itself. The
        // horizontal axis gets none here and keeps its defaults.
        j.verticalMin = -20;
        j.verticalMax = 30;
        return j;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.1);
    }
    // Euler angles read back in [0, 360); signed for comparing with limits.
    static float signedDeg(float d) { return d > 180 ? d - 360 : d; }

    Engine engine;
    // Both objects are made through engine, which therefore has to be declared first.
    Object& boom = engine.createObject("Boom");
    Object& stickObject = engine.createObject("LeftStick");
};

TEST_F(JoystickTest, AxesAreClampedToUnitRange) {
    auto& j = stickObject.addComponent<Joystick>();
    struct Case {
        float in, out;
    };
    // Finite values are cut to the range, but infinity gives 0 and not 1, and NaN gives 0 as well.
    // A plain clamp by comparison could let NaN through into the rotation.
    const Case cases[] = {{0.25f, 0.25f},
                          {-1.0f, -1.0f},
                          {3.0f, 1.0f},
                          {-7.0f, -1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : cases) {
        // The vertical axis gets the opposite sign, so each case tests both axes and both ends of
        // the range.
        j.setAxes(c.in, -c.in);
        EXPECT_EQ(j.horizontal, c.out) << "input " << c.in;
        EXPECT_EQ(j.vertical, c.out == 0 ? 0 : -c.out) << "input " << c.in;
    }
}

TEST_F(JoystickTest, AxesResetOnReleaseDisableAndDeactivation) {
    auto& j = makeStick();
    // Each case pairs a way to stop the stick with the step that brings it back. After a release
    // there is nothing to undo.
    struct Case {
        const char* what;
        void (*stop)(Joystick&);
        void (*restore)(Joystick&);
    };
    const Case cases[] = {
        {"release", [](Joystick& s) { s.release(); }, [](Joystick&) {}},
        {"disable", [](Joystick& s) { s.setEnabled(false); },
         [](Joystick& s) { s.setEnabled(true); }},
        {"deactivate", [](Joystick& s) { s.object().setActive(false); },
         [](Joystick& s) { s.object().setActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        j.setAxes(0.5f, -0.75f);
        c.stop(j);
        // No frame has run since the stop, so the axes must be zeroed by the call itself and not
        // by a later update.
        EXPECT_EQ(j.horizontal, 0);
        EXPECT_EQ(j.vertical, 0);
        c.restore(j);
        // Nothing keeps turning after the stick comes back.
        const Vec3 before = boom.transform().localEulerAngles();
        // Had the old deflection survived, 0.3 s would turn the boom 1.5 degrees on y and 2.25 on
        // z, far beyond the tolerance.
        frames(3);
        const Vec3 after = boom.transform().localEulerAngles();
        EXPECT_NEAR(after.y, before.y, 1e-3f);
        EXPECT_NEAR(after.z, before.z, 1e-3f);
    }
}

TEST_F(JoystickTest, TurnsTheTargetAtSpeedWithinLimits) {
    // Starting at 10 degrees keeps offset and angle apart: an offset of 10 reads back as 20, and
    // the upper limit of 30 as 40.
    boom.transform().setLocalEulerAngles({0, 0, 10});
    auto& j = makeStick();
    frames(1);  // start

    j.setAxes(0, 1);  // 10 deg/s up on z
    frames(10);       // 1 s
    EXPECT_NEAR(j.offset(2), 10, 1e-3f);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().z), 20, 1e-2f);

    frames(30);  // would be +40, limited to +30
    EXPECT_NEAR(j.offset(2), 30, 1e-3f);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().z), 40, 1e-2f);

    j.setAxes(-0.5f, -1);  // down past the lower limit; half speed left on y
    // In 6 s z would fall 60 degrees from +30 but stops at -20, which reads as -10 from the
    // starting 10. At half speed y covers 5 * 6 = 30 degrees to the left.
    frames(60);
    EXPECT_NEAR(j.offset(2), -20, 1e-3f);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().z), -10, 1e-2f);
    EXPECT_NEAR(j.offset(1), -30, 1e-3f);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().y), -30, 1e-2f);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().x), 0, 1e-2f);
}

TEST_F(JoystickTest, IdleStickLeavesTheTargetToOtherScripts) {
    auto& j = makeStick();
    frames(1);
    // A stick that wrote its own remembered pose on each frame would pull the arm back from 15 to
    // 0.
    boom.transform().setLocalEulerAngles({0, 15, 0});  // another script swings the arm
    j.setAxes(0, 0);
    frames(5);
    EXPECT_NEAR(boom.transform().localEulerAngles().y, 15, 1e-3f);
}

TEST_F(JoystickTest, UnknownAxisNameTurnsNothingButOthersStillWork) {
    auto& j = makeStick();
    // No axis is called w, so the horizontal deflection is dropped while the vertical one still
    // turns z by 10 * 0.5 = 5 degrees.
    j.horizontalTurns = "w";
    j.setAxes(1, 1);
    frames(5);  // half a second
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().x), 0, 1e-3f);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().y), 0, 1e-3f);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().z), 5, 1e-2f);

    j.horizontalTurns = "x";  // fixed at run time: picked up at once
    // Another half second adds 5 degrees on x, which needs the axis name to be read after start
    // and not only once.
    frames(5);
    EXPECT_NEAR(signedDeg(boom.transform().localEulerAngles().x), 5, 1e-2f);
}

TEST_F(JoystickTest, AStickWhosePictureIsOffIsHiddenFromThePlayer) {
    struct Case {
        const char* what;
        bool hasBackground, hasPicture, pictureOn, stickOn;
        bool shown;
    };
    // The stick must be enabled. A picture counts only if the background has one, so a missing
    // background or Image does not hide the stick.
    const Case cases[] = {
        {"no background", false, false, false, true, true},
        {"a background without a picture", true, false, false, true, true},
        {"its picture on", true, true, true, true, true},
        {"its picture off", true, true, false, true, false},
        {"the stick itself off", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        Object& o = engine.createObject(c.what);
        auto& j = o.addComponent<Joystick>();
        // The stick's object doubles as its own background, so an Image added to it below is the
        // background's picture.
        if (c.hasBackground) j.background = o.ref();
        if (c.hasPicture) o.addComponent<Image>().setEnabled(c.pictureOn);
        j.setEnabled(c.stickOn);
        frames(1);
        EXPECT_EQ(j.shown(), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace rc
