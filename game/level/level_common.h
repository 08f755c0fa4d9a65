#pragma once
// Steps the level set-up and the boarding share: showing the minimap, pointing a vehicle's
// navigation HUD at a target, handing a vehicle's chase camera the view. A null reference
// (a scene that left a slot empty) skips the step.

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game::level {

/// Enables the frame images (child 0, its child 1, child 1) and the minimap controller.
void showMinimap(const rc::Ref<rc::Object>& miniMap);
/// Adds `target` to the navigation HUD on `vehicle`, if the vehicle carries one.
void markTarget(rc::Object* vehicle, const rc::Ref<rc::Object>& target);
/// Enables the camera-config component of the vehicle's driving controller.
void enableCameraConfig(rc::Object* vehicle);
/// Enables the image on the control's own object and on its children 0 and 1.
void showControl(const rc::Ref<rc::Object>& control);
/// Child `index` of `o`, or nullptr.
rc::Object* childAt(rc::Object* o, size_t index);

inline void setActive(const rc::Ref<rc::Object>& o, bool active) {
    if (rc::Object* obj = o.get()) obj->setActive(active);
}
inline void setActive(rc::Object* o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace game::level
