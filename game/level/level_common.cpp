/*
 * Switches on the images, minimap, navigation target and chase camera that a level needs. Each
 * helper walks from an object to a child or component and quietly stops where a link is missing.
 */
#include "game/level/level_common.h"

#include "platform/physics/driving_controller.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/services/minimap_controller.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/image.h"

namespace game::level {

namespace {
void enableImage(rc::Object* o) {
    if (o)
        if (auto* image = o->getComponent<rc::Image>()) image->setEnabled(true);
}
}  // namespace

// Passes null through and checks the index, so calls can be nested without tests in between, as
// showMinimap does with frame.
rc::Object* childAt(rc::Object* o, size_t index) {
    return o && index < o->childCount() ? o->child(index) : nullptr;
}

void showMinimap(const rc::Ref<rc::Object>& miniMap) {
    rc::Object* map = miniMap.get();
    if (!map) return;
    rc::Object* frame = childAt(map, 0);
    enableImage(frame);
    enableImage(childAt(frame, 1));
    enableImage(childAt(map, 1));
    if (auto* controller = map->getComponent<rc::MinimapController>()) controller->setEnabled(true);
}

void markTarget(rc::Object* vehicle, const rc::Ref<rc::Object>& target) {
    rc::Object* t = target.get();
    if (!vehicle || !t) return;
    if (auto* hud = vehicle->getComponent<rc::NavigationHud>()) hud->addNavigationTarget(*t);
}

// Follows vehicle, driving controller and cameraConfig in turn; the camera belongs to the
// controller and is not searched for on the vehicle.
void enableCameraConfig(rc::Object* vehicle) {
    if (!vehicle) return;
    auto* drive = vehicle->getComponent<rc::DrivingController>();
    if (!drive) return;
    if (rc::VehicleCamera* camera = drive->cameraConfig.get()) camera->setEnabled(true);
}

void showControl(const rc::Ref<rc::Object>& control) {
    rc::Object* c = control.get();
    enableImage(c);
    enableImage(childAt(c, 0));
    enableImage(childAt(c, 1));
}

}  // namespace game::level
