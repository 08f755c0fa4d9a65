// The driving controller's stand-in model: what the inputs, canControl and the brakes do.

#include "platform/physics/driving_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/static_fields.h"
#include "platform/physics/rigidbody.h"

namespace rc {
namespace {

// Drives a car object through whole engine frames and checks the speed, position and heading that
// result from its control inputs. The constructor builds the car, sets round-number rates and runs
// one zero-length frame; each test then writes inputs or speed straight into the controller and
// lets simulated seconds pass. Speeds are in km/h and rates in km/h per second, while positions
// are in metres. Inputs keep their values between calls, so later phases of a test build on
// earlier ones.
class Driving : public ::testing::Test {
protected:
    Driving() : car(engine.createObject("Cleaner")), drive(car.addComponent<DrivingController>()) {
        resetProcessState();
        drive.maxSpeed = 30;
        drive.acceleration = 10;
        drive.brakeDeceleration = 50;
        drive.handbrakeDeceleration = 25;
        drive.coastDeceleration = 2;
        // Runs after the rates are set, and with no time passing, so each test begins at rest at
        // the origin.
        engine.frame(0);  // start()
    }
    // A fixed step is 0.02 s, so 50 frames of one step each make a second.
    void seconds(int s) {
        for (int i = 0; i < s * 50; ++i) engine.frame(Time::kFixedDelta);
    }
    // Must stay declared before car and drive: members initialize in declaration order, and both
    // references come from objects made through the engine.
    Engine engine;
    Object& car;
    DrivingController& drive;
};

TEST_F(Driving, ThrottleDrivesForwardUpToTopSpeed) {
    drive.throttleInput = 1;
    seconds(1);
    EXPECT_NEAR(drive.speed, 10, 1e-3);
    // 0 to 10 km/h over 1 s is 5 km/h on average: 1.39 m along +z.
    EXPECT_NEAR(car.transform().position().z, 5 / 3.6f, 0.05f);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-5);
    // Uncapped, six seconds at 10 km/h per second would give 60, so 30 shows the limit holding.
    seconds(5);
    EXPECT_FLOAT_EQ(drive.speed, 30);

    drive.throttleInput = -1;  // reverse: slows, then backs up to the reverse limit
    seconds(10);
    EXPECT_FLOAT_EQ(drive.speed, -drive.maxReverseSpeed);
}

TEST_F(Driving, InputsTheControllerMustIgnoreOrObey) {
    struct Case {
        const char* name;
        bool canControl;
        float throttle, brake, handbrake;
        float startSpeed;
        float speedAfter2s;
    };
    // Expected speeds are start plus or minus rate times input times 2 s. Coasting gives 20 - 2 *
    // 2 = 16, half handbrake 30 - 25 * 0.5 * 2 = 5, and throttle 5 clamped to 1 gives 10 * 2 = 20.
    // Where braking would remove more than the speed there is, the result is 0, not a change of
    // direction.
    const Case cases[] = {
        {"canControl off ignores throttle", false, 1, 0, 0, 0, 0},
        {"canControl off still brakes", false, 1, 1, 0, 20, 0},
        {"canControl off coasts down", false, 1, 0, 0, 20, 16},
        {"full brake stops and holds at 0", true, 1, 1, 0, 30, 0},
        {"half brake takes 50 km/h off", true, 0, 0.5f, 0, 30, 0},
        {"handbrake takes 25 km/h a second", true, 0, 0, 1, 30, 0},
        {"half handbrake", true, 0, 0, 0.5f, 30, 5},
        {"brake on a reversing vehicle stops it, no further", true, 0, 1, 0, -8, 0},
        {"inputs past their range are clamped", true, 5, 0, 0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one car, so whatever the previous case left behind is overwritten first.
        car.transform().setPosition({0, 0, 0});
        drive.canControl = c.canControl;
        drive.throttleInput = c.throttle;
        drive.brakeInput = c.brake;
        drive.handbrakeInput = c.handbrake;
        drive.speed = c.startSpeed;
        seconds(2);
        EXPECT_NEAR(drive.speed, c.speedAfter2s, 1e-3);
        // A car that starts and ends at 0 must not have moved in between either.
        if (c.startSpeed == 0 && c.speedAfter2s == 0) {
            EXPECT_EQ(car.transform().position(), Vec3(0, 0, 0));
        }
    }
}

TEST_F(Driving, ScriptsStopTheVehicleAtOnceAndItStaysStopped) {
    drive.speed = 25;
    seconds(1);
    // What a mission script does on completion.
    drive.speed = 0;
    drive.handbrakeInput = 1;
    drive.brakeInput = 1;
    // Taken as a copy after a second of rolling, so it is a point away from the origin that later
    // movement can't alter.
    const Vec3 at = car.transform().position();
    drive.throttleInput = 1;  // the player keeps pressing
    seconds(2);
    EXPECT_EQ(drive.speed, 0);
    EXPECT_EQ(car.transform().position(), at);
}

TEST_F(Driving, KinematicBodyOrDisabledControllerHoldsTheVehicle) {
    auto& body = car.addComponent<Rigidbody>();
    body.isKinematic = true;
    drive.throttleInput = 1;
    // A nonzero start shows that the hold clears existing speed, beyond just ignoring the
    // throttle.
    drive.speed = 10;
    seconds(1);
    EXPECT_EQ(drive.speed, 0);
    EXPECT_EQ(car.transform().position(), Vec3(0, 0, 0));

    body.isKinematic = false;
    drive.setEnabled(false);
    seconds(1);
    EXPECT_EQ(drive.speed, 0);
    EXPECT_EQ(car.transform().position(), Vec3(0, 0, 0));
    drive.setEnabled(true);
    // The throttle is still 1 from the start of the test, so enabling alone is enough to set off
    // again.
    seconds(1);
    EXPECT_GT(drive.speed, 0);
}

TEST_F(Driving, SteeringTurnsTowardItsSideAndNotAtRest) {
    drive.steerInput = 1;
    seconds(1);
    EXPECT_NEAR(car.transform().eulerAngles().y, 0, 1e-3);  // standing still

    drive.speed = 30;
    // Full throttle keeps the car at its top speed of 30; coasting would slow it during the turn.
    drive.throttleInput = 1;
    seconds(1);
    // Right turn about +y: heading moves from +z toward +x.
    EXPECT_NEAR(car.transform().eulerAngles().y, 40, 0.5f);
    EXPECT_GT(car.transform().position().x, 0);
}

TEST_F(Driving, ControlModeIsProcessWideAndResetAtProgramStart) {
    EXPECT_EQ(DrivingController::controlMode.get(), ControlMode::Buttons);
    DrivingController::controlMode = ControlMode::SteeringWheel;
    EXPECT_EQ(static_cast<int>(DrivingController::controlMode.get()), 1);
    resetProcessState();
    EXPECT_EQ(DrivingController::controlMode.get(), ControlMode::Buttons);

    // Tools set it by name, as a number; other numbers are refused with the reason.
    StaticFields statics;
    statics.add("DrivingController.controlMode", DrivingController::controlMode);
    const StaticField* f = statics.find("DrivingController.controlMode");
    ASSERT_NE(f, nullptr);
    std::string error;
    EXPECT_TRUE(f->set(Value(1), error));
    EXPECT_EQ(DrivingController::controlMode.get(), ControlMode::SteeringWheel);
    EXPECT_FALSE(f->set(Value(2), error));
    EXPECT_EQ(error, "control mode 2 is not 0 (buttons) or 1 (steering wheel)");
    EXPECT_FALSE(f->set(Value("wheel"), error));
    // Still the value set by the accepted 1, so neither refused value changed the mode.
    EXPECT_EQ(DrivingController::controlMode.get(), ControlMode::SteeringWheel);
    EXPECT_EQ(f->get().toString(), "1");
}

}  // namespace
}  // namespace rc
