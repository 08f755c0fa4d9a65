/*
 * Keeps the driving control mode and the switch button's picture in step with controlType, which
 * outlives a single scene. start() applies the stored choice to the driving controller, and each
 * press flips it. The picture shows the mode a press would bring, so buttons mode goes with the
 * steering picture.
 */
#include "game/menu/change_controls.h"

#include "game/menu/menu_common.h"
#include "platform/core/object.h"
#include "platform/physics/driving_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace game {

void ChangeControls::describe(rc::TypeBuilder<ChangeControls>& t) {
    t.field("controlChanger", &ChangeControls::controlChanger)
        .field("arrows", &ChangeControls::arrows)
        .field("steering", &ChangeControls::steering)
        .method("ChangeControlsBtn", &ChangeControls::ChangeControlsBtn);
}

void ChangeControls::show(const std::string& picture) {
    // A missing button or image only skips the picture; the mode still changes.
    if (rc::Button* button = controlChanger.get())
        if (auto* image = button->object().getComponent<rc::Image>()) image->sprite = picture;
}

void ChangeControls::start() {
    if (controlType == kButtons) {
        rc::DrivingController::controlMode = rc::ControlMode::Buttons;
        show(steering);
    } else if (controlType == kSteeringWheel) {
        rc::DrivingController::controlMode = rc::ControlMode::SteeringWheel;
        show(arrows);
    }
}

// From 0, a press sets the steering wheel mode, shows arrows and stores 1; the next press reverses
// all three. The else keeps the freshly stored value from being flipped back within the same
// press.
void ChangeControls::ChangeControlsBtn() {
    menu::playClickSound(engine());
    if (controlType == kButtons) {
        rc::DrivingController::controlMode = rc::ControlMode::SteeringWheel;
        show(arrows);
        controlType = kSteeringWheel;
    } else if (controlType == kSteeringWheel) {
        rc::DrivingController::controlMode = rc::ControlMode::Buttons;
        show(steering);
        controlType = kButtons;
    }
}

}  // namespace game
