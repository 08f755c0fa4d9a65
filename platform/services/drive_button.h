#pragma once
// An on-screen driving button (accelerator, brake, steer left, steer right): while it is
// held, it feeds the vehicle being driven. Bound from the button's onPress / onRelease to
// Press / Release.
//
// Which vehicle: the live driving controllers (object active, component enabled) with
// canControl set. With one, that one; with several, the first whose chase camera is
// following (its cameraConfig's VehicleCamera, or one on its own object, enabled); failing
// that, the first in scene order. It is chosen at the press and kept to the release, so a
// hand-over during a hold never leaves the old vehicle with its throttle stuck.
//
// Rules:
//  - "throttle": throttleInput 1 while held; "brake": brakeInput 1 while held (the
//    controller backs up when the brake is pressed at a standstill); "left" / "right":
//    steerInput -1 / +1 while held.
//  - Release puts the input back to 0; a steering release leaves the other direction alone
//    if the player moved on to it meanwhile.
//  - Disabling the component or hiding its object mid-hold releases it.
//  - An unknown input name is reported once on stderr with the object's path and drives
//    nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {

class DrivingController;
class Engine;

/// Every driving controller of an engine's scene in scene order, live or not, kept between
/// calls: the scene is walked again only when a controller was made since (one walk after
/// a change answers every keeper of that engine), and the kept ones are put in hierarchy
/// order again when objects came, went or moved.
class SceneDrivers {
public:
    const std::vector<DrivingController*>& of(const Engine& engine);

private:
    uint64_t engine_ = 0;                // the engine's serial()
    uint64_t made_ = ~uint64_t{0};       // DrivingController::madeCount() at the last walk
    uint64_t structure_ = ~uint64_t{0};  // the engine's structure when last put in order
    std::vector<Ref<DrivingController>> kept_;
    std::vector<DrivingController*> list_;
};

class DriveButton : public Behaviour<DriveButton> {
public:
    static constexpr const char* kTypeName = "DriveButton";
    static void describe(TypeBuilder<DriveButton>& t) {
        t.field("input", &DriveButton::input)
            .method("Press", &DriveButton::Press)
            .method("Release", &DriveButton::Release);
    }

    std::string input = "throttle";  ///< "throttle", "brake", "left" or "right"

    /// The button went down: the driven vehicle takes this input.
    void Press();
    /// The button came up: the input goes back to 0.
    void Release();
    /// True between Press and Release.
    bool held() const { return held_; }

    void onDisable() override;

    /// The vehicle the player drives now, by the rule above; nullptr when none.
    static DrivingController* drivenVehicle(const Engine& engine);
    /// The same, from controllers kept between calls.
    static DrivingController* drivenVehicle(const Engine& engine, SceneDrivers& kept);

private:
    enum class Input { Throttle, Brake, Left, Right, Unknown };
    Input parsed();
    /// drivenVehicle, from the scene's controllers kept between presses (a press would
    /// otherwise search the whole scene).
    DrivingController* vehicleForPress();

    SceneDrivers drivers_;

    Ref<DrivingController> driven_;
    bool held_ = false;
    bool reported_ = false;
};

}  // namespace rc
