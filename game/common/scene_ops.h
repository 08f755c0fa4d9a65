#pragma once
// The null-safe scene operations every script repeats: switching objects, images,
// highlights and colliders on and off, reaching children by index, showing on-screen
// controls and pointing a vehicle's navigation HUD at a target.
//
// A reference the scene left empty (a level that does not wire it) reads as null, and an
// operation on null does nothing, so a level without some optional object plays on.

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

/// Activates or deactivates `o`; nothing when it is null.
inline void setActive(rc::Object* o, bool active) {
    if (o) o->setActive(active);
}
inline void setActive(const rc::Ref<rc::Object>& o, bool active) {
    setActive(o.get(), active);
}
/// `o` is there and active in the hierarchy.
inline bool isActive(const rc::Object* o) {
    return o && o->activeInHierarchy();
}

/// Child `index` of `o`, or nullptr when `o` is null or has no such child.
inline rc::Object* childAt(const rc::Object* o, size_t index) {
    return o ? o->child(index) : nullptr;
}
inline rc::Object* childAt(const rc::Ref<rc::Object>& o, size_t index) {
    return childAt(o.get(), index);
}
/// Activates or deactivates child `index` of `o`, if there is one.
inline void setChildActive(const rc::Ref<rc::Object>& o, size_t index, bool active) {
    setActive(childAt(o, index), active);
}

/// Enables or disables the image on `o` (what shows a control or a frame).
void enableImage(const rc::Object* o, bool enabled);
inline void enableImage(const rc::Ref<rc::Object>& o, bool enabled) {
    enableImage(o.get(), enabled);
}
/// Shows a control: enables the image on the control's object and on its children 0 and 1.
void showControl(const rc::Ref<rc::Object>& control);
/// Shows or hides a control: the images of the object and of its children 0 and 1, and the
/// label text on those children, so a hidden control leaves nothing on screen to press.
void enableControl(const rc::Ref<rc::Object>& control, bool enabled);
/// Enables or disables the animation controller on `o` (a button's highlight).
void enableHighlight(const rc::Object* o, bool enabled);
inline void enableHighlight(const rc::Ref<rc::Object>& o, bool enabled) {
    enableHighlight(o.get(), enabled);
}
/// Enables or disables the first collider on `o`.
void enableCollider(const rc::Ref<rc::Object>& o, bool enabled);
/// Makes the rigid body on `o` kinematic or not.
void setKinematic(const rc::Object* o, bool kinematic);
/// Gives `object` the world position, then the world rotation, of `marker`.
void placeOn(const rc::Ref<rc::Object>& object, const rc::Ref<rc::Object>& marker);

/// Adds `target` to the navigation HUD on `vehicle`; nothing if either is missing or the
/// vehicle carries no HUD. Adding a target twice changes nothing.
void addNavigationTarget(const rc::Object* vehicle, const rc::Ref<rc::Object>& target);
inline void addNavigationTarget(const rc::Ref<rc::Object>& vehicle,
                                const rc::Ref<rc::Object>& target) {
    addNavigationTarget(vehicle.get(), target);
}
/// Enables the camera-config component of the vehicle's driving controller: the vehicle's
/// chase camera takes the view.
void enableCameraConfig(const rc::Object* vehicle);
/// Shows the minimap: enables the frame images (child 0, its child 1, child 1) and the
/// minimap controller.
void showMinimap(const rc::Ref<rc::Object>& miniMap);

}  // namespace game
