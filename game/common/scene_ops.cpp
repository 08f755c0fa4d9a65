/*
 * Small switches that walk from an object to a component or child and change it, stopping quietly
 * at the first missing link. The control and minimap helpers are built on enableImage and childAt,
 * which both accept null, so their lookups chain without checks in between. Nothing is remembered
 * between calls; the state lives in the components themselves.
 */
#include "game/common/scene_ops.h"

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/services/minimap_controller.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void enableImage(const rc::Object* o, bool enabled) {
    if (!o) return;
    if (auto* image = o->getComponent<rc::Image>()) image->setEnabled(enabled);
}

// Only images are switched on here: labels turned off by enableControl(control, false) stay off
// until enableControl(control, true).
void showControl(const rc::Ref<rc::Object>& control) {
    rc::Object* c = control.get();
    enableImage(c, true);
    enableImage(childAt(c, 0), true);
    enableImage(childAt(c, 1), true);
}

void enableControl(const rc::Ref<rc::Object>& control, bool enabled) {
    rc::Object* c = control.get();
    if (!c) return;
    enableImage(c, enabled);
    for (size_t i = 0; i < 2; ++i) {
        rc::Object* part = childAt(c, i);
        enableImage(part, enabled);
        // The label is looked for on the child itself, so each of the two children may carry an
        // image, a text, both or neither.
        if (part)
            if (auto* label = part->getComponent<rc::Text>()) label->setEnabled(enabled);
    }
}

void enableHighlight(const rc::Object* o, bool enabled) {
    if (!o) return;
    if (auto* animator = o->getComponent<rc::Animator>()) animator->setEnabled(enabled);
}

void enableCollider(const rc::Ref<rc::Object>& o, bool enabled) {
    if (rc::Object* obj = o.get())
        if (auto* collider = obj->getComponent<rc::Collider>()) collider->setEnabled(enabled);
}

void setKinematic(const rc::Object* o, bool kinematic) {
    if (!o) return;
    if (auto* body = o->getComponent<rc::Rigidbody>()) body->isKinematic = kinematic;
}

void placeOn(const rc::Ref<rc::Object>& object, const rc::Ref<rc::Object>& marker) {
    rc::Object* o = object.get();
    rc::Object* m = marker.get();
    // Both ends are checked before anything is written, so the object never takes a position
    // without the matching rotation.
    if (!o || !m) return;
    o->transform().setPosition(m->transform().position());
    o->transform().setRotation(m->transform().rotation());
}

void addNavigationTarget(const rc::Object* vehicle, const rc::Ref<rc::Object>& target) {
    rc::Object* t = target.get();
    if (!vehicle || !t) return;
    if (auto* hud = vehicle->getComponent<rc::NavigationHud>()) hud->addNavigationTarget(*t);
}

void enableCameraConfig(const rc::Object* vehicle) {
    if (!vehicle) return;
    auto* drive = vehicle->getComponent<rc::DrivingController>();
    if (!drive) return;
    // The camera is reached through the controller's reference, so it need not sit on the
    // vehicle's object; an empty reference leaves the view alone.
    if (rc::VehicleCamera* camera = drive->cameraConfig.get()) camera->setEnabled(true);
}

void showMinimap(const rc::Ref<rc::Object>& miniMap) {
    rc::Object* map = miniMap.get();
    if (!map) return;
    rc::Object* frame = childAt(map, 0);
    // A null frame passes through both calls, so a map without child 0 still gets its child 1
    // image and its controller enabled.
    enableImage(frame, true);
    enableImage(childAt(frame, 1), true);
    enableImage(childAt(map, 1), true);
    if (auto* controller = map->getComponent<rc::MinimapController>()) controller->setEnabled(true);
}

}  // namespace game
