#pragma once
// Small operations every level mission script repeats: reading the level index, switching
// wired objects on and off, reporting success, showing a hint, pointing a vehicle's
// navigation HUD at a target and revealing an on-screen control.
//
// A reference the scene left empty, or a singleton the running level does not hold, reads
// as null: these helpers then do nothing, so a level without a controller or hint panel
// plays on rather than crashing.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game::mission {

/// The level index being played (`General.CurrentLevel`).
int level();
/// The level index is one of `levels`.
bool levelIs(std::initializer_list<int> levels);

/// Activates or deactivates the referenced object; nothing when it is null.
inline void setActive(const rc::Ref<rc::Object>& o, bool active) {
    if (rc::Object* obj = o.get()) obj->setActive(active);
}
/// Child `index` of the referenced object, or nullptr.
inline rc::Object* childOf(const rc::Ref<rc::Object>& o, size_t index) {
    rc::Object* obj = o.get();
    return obj && index < obj->childCount() ? obj->child(index) : nullptr;
}
inline void setChildActive(const rc::Ref<rc::Object>& o, size_t index, bool active) {
    if (rc::Object* c = childOf(o, index)) c->setActive(active);
}

/// The other party's object name, as the scripts compare it.
const std::string& nameOf(const rc::Collider& other);
/// The other party's name is one of `names`.
bool nameIs(const rc::Collider& other, std::initializer_list<std::string_view> names);
/// The three colliders an arriving vehicle is recognised by: "Body", "DumperTrigger", "Cube".
bool isArrivingVehicle(const rc::Collider& other);

/// Ends the mission in success through the level controller, if the level has one.
void reportSuccess();
/// Shows a hint on the hint panel for `seconds` scaled seconds, if the level has one.
void showHint(const std::string& text, float seconds);

/// Adds `target` to the navigation HUD on `vehicle`; nothing if either is missing or the
/// vehicle carries no HUD. Adding a target twice changes nothing.
void addNavigationTarget(const rc::Ref<rc::Object>& vehicle, const rc::Ref<rc::Object>& target);

/// Shows an on-screen control: enables the image on the control's object and on its
/// children 0 and 1.
void showControl(const rc::Ref<rc::Object>& control);

/// Shows or hides the progress panel: the parent of the level's patch progress bar.
void setProgressPanelActive(bool active);
/// The fill amount of the level's patch progress bar; 0 without a progress holder.
float progressFill();

/// The pour rule of the unloading spots, run on every stay contact: the truck's rear
/// trigger with the bed of `load` tipped turns the pouring effect on; otherwise a bed below
/// the tip angle turns it off, whatever the other collider is.
void pourRule(const rc::Collider& other, const rc::Ref<rc::Object>& load,
              const rc::Ref<rc::Object>& particles);

/// The fill amount of the image on `bar`'s child 0, the progress bars of the detectors.
/// Returns nullptr-safe: an absent bar or image reads 0 and ignores writes.
float barFill(const rc::Ref<rc::Object>& bar);
void setBarFill(const rc::Ref<rc::Object>& bar, float fill);

}  // namespace game::mission
