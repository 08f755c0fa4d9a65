#pragma once
// Small steps the staging, parking and tutorial scripts repeat: switching scene objects,
// images, highlights and colliders on and off, pointing a vehicle's navigation HUD, and
// reaching the level controller and the hint panel. Every helper takes a reference that
// may be empty (a level that does not wire it) and then does nothing.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class SettingsStore;
}

namespace game::staging {

/// Activates or deactivates the object, if there is one.
void setActive(const rc::Ref<rc::Object>& object, bool active);
/// The object's child `index`, or nullptr.
rc::Object* childOf(const rc::Object* object, size_t index);
/// Enables or disables the image on the object (what shows a control).
void enableImage(const rc::Object* object, bool enabled);
inline void enableImage(const rc::Ref<rc::Object>& object, bool enabled) {
    enableImage(object.get(), enabled);
}
/// Shows a control: the image of the object and of its children 0 and 1.
void showControl(const rc::Ref<rc::Object>& control);
/// Shows or hides a control: the images of the object and of its children 0 and 1, and the
/// label text on those children, so a hidden control leaves nothing on screen to press.
void enableControl(const rc::Ref<rc::Object>& control, bool enabled);
/// Enables or disables the animation controller on the object (a button's highlight).
void enableHighlight(const rc::Object* object, bool enabled);
inline void enableHighlight(const rc::Ref<rc::Object>& object, bool enabled) {
    enableHighlight(object.get(), enabled);
}
/// Enables or disables the first collider on the object.
void enableCollider(const rc::Ref<rc::Object>& object, bool enabled);
/// Makes the rigid body on the object kinematic or not.
void setKinematic(const rc::Object* object, bool kinematic);
/// Adds `target` to the navigation HUD of `vehicle`, only if the vehicle carries one.
void addNavigationTarget(const rc::Ref<rc::Object>& vehicle, const rc::Ref<rc::Object>& target);
/// Gives `object` the world position, then the world rotation, of `marker`.
void placeOn(const rc::Ref<rc::Object>& object, const rc::Ref<rc::Object>& marker);

/// Shows a line on the hint panel for `seconds`; nothing in a scene without one.
void showHint(const std::string& text, float seconds);
/// Ends the mission in success through the level controller; nothing without one.
void reportSuccess();

/// The level index being played (`General.CurrentLevel`).
int currentLevel();
/// A saved int, 0 when absent or when the program has no store.
int savedInt(const rc::Component& from, const char* key);
/// Writes a saved int, if the program has a store.
void saveInt(const rc::Component& from, const char* key, int value);

}  // namespace game::staging
