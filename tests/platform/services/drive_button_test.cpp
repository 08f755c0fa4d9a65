// The on-screen driving buttons: which vehicle they drive, what each input does while held,
// and that nothing stays applied after a release, a hand-over or a hidden button.

#include "platform/services/drive_button.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/ui/button.h"

namespace rc {
namespace {

// Every driving controller of the scene in scene order, live or not, as a walk by hand
// finds them.
std::vector<DrivingController*> walkedByHand(const Engine& engine) {
    std::vector<DrivingController*> out;
    auto visit = [&](auto& self, const Object& o) -> void {
        for (DrivingController* dc : o.getComponents<DrivingController>()) out.push_back(dc);
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) visit(visit, *root);
    return out;
}

// A driving level in small: a parked truck (controller disabled, as the level set-up leaves
// the vehicles it does not drive), the driven bulldozer with its chase camera, and the four
// driving buttons bound the way the control canvas binds them.
class DriveButtons : public ::testing::Test {
protected:
    DriveButtons() {
        resetProcessState();
        parked = &makeVehicle("DumpTruck");
        parked->setEnabled(false);
        driven = &makeVehicle("Bulldozer");
        driven->cameraConfig =
            driven->object().getComponent<VehicleCamera>()->refAs<VehicleCamera>();
        driven->cameraConfig.get()->setEnabled(true);
        Object& canvas = engine.createObject("DrvCanvas");
        for (const char* name : {"throttle", "brake", "left", "right"}) buttonFor(canvas, name);
        engine.frame(0);  // start()
    }

    DrivingController& makeVehicle(const std::string& name) {
        Object& v = engine.createObject(name);
        auto& dc = v.addComponent<DrivingController>();
        dc.maxSpeed = 20;
        dc.acceleration = 10;
        auto& cam = v.addComponent<VehicleCamera>();
        cam.setEnabled(false);
        return dc;
    }

    void buttonFor(Object& canvas, const std::string& input) {
        Object& o = engine.createObject(input, &canvas);
        auto& drive = o.addComponent<DriveButton>();
        drive.input = input;
        auto& b = o.addComponent<Button>();
        b.onPress.push_back({drive.ref(), "Press", {}});
        b.onRelease.push_back({drive.ref(), "Release", {}});
    }

    Button& button(const std::string& input) {
        return *engine.findPath("/DrvCanvas/" + input)->getComponent<Button>();
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) engine.frame(Time::kFixedDelta);
    }

    Engine engine;
    DrivingController* parked = nullptr;
    DrivingController* driven = nullptr;
};

TEST_F(DriveButtons, HoldingTheAcceleratorRaisesTheDrivenVehiclesSpeed) {
    ASSERT_TRUE(button("throttle").press());
    seconds(1);
    EXPECT_NEAR(driven->speed, 10, 0.01);
    EXPECT_FLOAT_EQ(parked->throttleInput, 0);
    seconds(1);
    EXPECT_NEAR(driven->speed, 20, 0.01);

    ASSERT_TRUE(button("throttle").release());
    EXPECT_FLOAT_EQ(driven->throttleInput, 0);
    seconds(1);
    EXPECT_LT(driven->speed, 20);  // coasting down
}

TEST_F(DriveButtons, EachInputWhileHeldAndBackToZeroOnRelease) {
    struct Case {
        const char* input;
        float DrivingController::*field;
        float held;
    };
    const Case cases[] = {
        {"throttle", &DrivingController::throttleInput, 1},
        {"brake", &DrivingController::brakeInput, 1},
        {"left", &DrivingController::steerInput, -1},
        {"right", &DrivingController::steerInput, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        button(c.input).press();
        EXPECT_FLOAT_EQ(driven->*c.field, c.held);
        button(c.input).release();
        EXPECT_FLOAT_EQ(driven->*c.field, 0);
    }
}

TEST_F(DriveButtons, BrakeAtAStandstillBacksUp) {
    button("brake").press();
    seconds(1);
    EXPECT_LT(driven->speed, 0);
    button("brake").release();
}

TEST_F(DriveButtons, ReleasingOneSteeringButtonKeepsTheOtherHeld) {
    button("left").press();
    button("right").press();
    EXPECT_FLOAT_EQ(driven->steerInput, 1);
    button("left").release();
    EXPECT_FLOAT_EQ(driven->steerInput, 1);
    button("right").release();
    EXPECT_FLOAT_EQ(driven->steerInput, 0);
}

// With several controllable vehicles the one the camera follows is driven; without a
// following camera the first in scene order; vehicles that cannot be driven are skipped.
TEST_F(DriveButtons, ChoosesTheVehicleBeingDriven) {
    struct Case {
        const char* name;
        bool parkedOn, parkedCanControl, drivenCamera, drivenCanControl;
        const char* expected;  // nullptr: none
    };
    const Case cases[] = {
        {"only the driven one is live", false, true, true, true, "Bulldozer"},
        {"both live, camera on the bulldozer", true, true, true, true, "Bulldozer"},
        {"both live, no camera follows", true, true, false, true, "DumpTruck"},
        {"the followed one cannot be controlled", true, true, true, false, "DumpTruck"},
        {"the other one cannot be controlled", true, false, false, true, "Bulldozer"},
        {"none can be controlled", true, false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parked->setEnabled(c.parkedOn);
        parked->canControl = c.parkedCanControl;
        driven->cameraConfig.get()->setEnabled(c.drivenCamera);
        driven->canControl = c.drivenCanControl;
        DrivingController* got = DriveButton::drivenVehicle(engine);
        // A press picks the same one, though the buttons keep the scene's controllers
        // between presses: enabling, following and canControl are read at each press.
        button("throttle").press();
        if (!c.expected) {
            EXPECT_EQ(got, nullptr);
            EXPECT_FLOAT_EQ(parked->throttleInput + driven->throttleInput, 0);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->object().name(), c.expected);
            EXPECT_FLOAT_EQ(got->throttleInput, 1);
        }
        button("throttle").release();
    }
}

// Vehicles that arrive or go between presses are seen by the next press.
TEST_F(DriveButtons, APressSeesVehiclesMadeOrDestroyedSinceTheLastOne) {
    button("throttle").press();
    button("throttle").release();
    driven->cameraConfig.get()->setEnabled(false);
    parked->setEnabled(false);
    DrivingController& fresh = makeVehicle("Roller");
    fresh.object().getComponent<VehicleCamera>()->setEnabled(true);
    engine.frame(0);

    button("throttle").press();
    EXPECT_FLOAT_EQ(fresh.throttleInput, 1);
    EXPECT_FLOAT_EQ(driven->throttleInput, 0);
    button("throttle").release();

    engine.destroy(fresh.object());
    engine.frame(0);
    button("throttle").press();
    EXPECT_FLOAT_EQ(driven->throttleInput, 1);
    button("throttle").release();
}

// The kept controllers stay the scene's, in scene order, as vehicles are made, carried
// under other objects (which changes their order), turned off and destroyed.
TEST_F(DriveButtons, KeptControllersFollowTheSceneInSceneOrder) {
    SceneDrivers kept;
    auto names = [](const std::vector<DrivingController*>& list) {
        std::vector<std::string> out;
        for (const DrivingController* dc : list) out.push_back(dc->object().name());
        return out;
    };
    auto expectAsWalked = [&](const char* when) {
        SCOPED_TRACE(when);
        SceneDrivers fresh;
        const auto got = names(kept.of(engine));
        EXPECT_EQ(got, names(fresh.of(engine)));
        EXPECT_EQ(got, names(walkedByHand(engine)));
        return got;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(expectAsWalked("at the start"), (Names{"DumpTruck", "Bulldozer"}));

    Object& trailer = engine.createObject("Trailer");
    parked->object().setParent(&trailer);
    EXPECT_EQ(expectAsWalked("the truck carried by a later root"),
              (Names{"Bulldozer", "DumpTruck"}));
    driven->object().setActive(false);
    EXPECT_EQ(expectAsWalked("an inactive one stays listed"), (Names{"Bulldozer", "DumpTruck"}));

    DrivingController& roller = makeVehicle("Roller");
    roller.object().setParent(&driven->object());
    roller.object().addComponent<DrivingController>();
    EXPECT_EQ(expectAsWalked("one under the bulldozer, with two controllers"),
              (Names{"Bulldozer", "Roller", "Roller", "DumpTruck"}));
    driven->object().setParent(&trailer);
    EXPECT_EQ(expectAsWalked("the bulldozer and its child carried after the truck"),
              (Names{"DumpTruck", "Bulldozer", "Roller", "Roller"}));

    engine.destroy(roller);
    EXPECT_EQ(expectAsWalked("one of the roller's destroyed"),
              (Names{"DumpTruck", "Bulldozer", "Roller"}));
    engine.destroy(parked->object());
    engine.frame(0);
    EXPECT_EQ(expectAsWalked("the truck gone"), (Names{"Bulldozer", "Roller"}));
}

// One walk after a change answers every keeper, but only of the engine and the scene it
// walked: another engine, one made where a freed one stood (its scene built up to the same
// structure), a controller made or anything come or gone is walked anew.
TEST(SceneDriversShared, AWalkAnswersOnlyTheSceneItWalked) {
    auto names = [](const std::vector<DrivingController*>& list) {
        std::vector<std::string> out;
        for (const DrivingController* dc : list) out.push_back(dc->object().name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The same steps in every engine below, so their structure versions run alike; only
    // `driven` decides whether the "Truck" gets a controller.
    auto build = [](Engine& e, bool driven) {
        Object& truck = e.createObject("Truck");
        if (driven)
            truck.addComponent<DrivingController>();
        else
            truck.addComponent<VehicleCamera>();
    };
    SceneDrivers first, second;
    std::optional<Engine> a;
    a.emplace();
    build(*a, true);
    EXPECT_EQ(names(first.of(*a)), (Names{"Truck"}));
    EXPECT_EQ(names(second.of(*a)), (Names{"Truck"}));

    Engine other;
    build(other, false);
    EXPECT_EQ(other.structureVersion(), a->structureVersion());
    EXPECT_EQ(names(second.of(other)), Names{}) << "another engine at the same structure";

    const uint64_t walkedAt = a->structureVersion();
    a.reset();
    a.emplace();  // most likely where the last one stood
    build(*a, false);
    ASSERT_EQ(a->structureVersion(), walkedAt);
    EXPECT_EQ(names(first.of(*a)), Names{}) << "a new engine in a freed one's place";
    EXPECT_EQ(DriveButton::drivenVehicle(*a), nullptr);

    Object& bus = a->createObject("Bus");
    EXPECT_EQ(names(first.of(*a)), Names{}) << "an object without a controller came";
    bus.addComponent<DrivingController>();
    EXPECT_EQ(names(second.of(*a)), (Names{"Bus"})) << "a controller made";
    EXPECT_EQ(names(first.of(*a)), (Names{"Bus"})) << "the same walk, asked again";
    a->destroy(bus);
    a->frame(0);
    EXPECT_EQ(names(first.of(*a)), Names{}) << "its object gone";
    EXPECT_EQ(names(walkedByHand(*a)), Names{});
}

TEST_F(DriveButtons, AnInactiveVehicleIsNotDriven) {
    driven->object().setActive(false);
    parked->setEnabled(true);
    button("throttle").press();
    EXPECT_FLOAT_EQ(parked->throttleInput, 1);
    button("throttle").release();
    EXPECT_FLOAT_EQ(parked->throttleInput, 0);
}

// A hand-over while the accelerator is held: the release still lifts the vehicle that took
// the press, so the vehicle left behind does not drive off on its own.
TEST_F(DriveButtons, ReleaseAfterAHandOverLiftsTheVehiclePressed) {
    button("throttle").press();
    driven->setEnabled(false);
    parked->setEnabled(true);
    parked->cameraConfig = {};
    button("throttle").release();
    EXPECT_FLOAT_EQ(driven->throttleInput, 0);
    EXPECT_FLOAT_EQ(parked->throttleInput, 0);
}

TEST_F(DriveButtons, HidingTheButtonsMidHoldReleasesThem) {
    button("throttle").press();
    button("left").press();
    engine.findPath("/DrvCanvas")->setActive(false);
    EXPECT_FLOAT_EQ(driven->throttleInput, 0);
    EXPECT_FLOAT_EQ(driven->steerInput, 0);
}

TEST_F(DriveButtons, NoVehicleOrAnUnknownInputDrivesNothing) {
    driven->setEnabled(false);
    EXPECT_TRUE(button("throttle").press());  // the button still works as a button
    EXPECT_FALSE(engine.findPath("/DrvCanvas/throttle")->getComponent<DriveButton>()->held());
    button("throttle").release();

    driven->setEnabled(true);
    auto* odd = engine.findPath("/DrvCanvas/left")->getComponent<DriveButton>();
    odd->input = "sideways";
    odd->Press();
    EXPECT_FALSE(odd->held());
    EXPECT_FLOAT_EQ(driven->steerInput, 0);
    odd->Release();
}

}  // namespace
}  // namespace rc
