#pragma once
// What the level mission scripts share beyond the common scene operations: recognising the
// other party of a contact by its name, the patch progress panel, the pour rule of the
// unloading spots and the detectors' progress bars.
//
// A reference the scene left empty, or a progress holder the running level does not hold,
// reads as null: these helpers then do nothing.

#include <initializer_list>
#include <string>
#include <string_view>

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game::mission {

/// The other party's object name, as the scripts compare it.
const std::string& nameOf(const rc::Collider& other);
/// The other party's name is one of `names`.
bool nameIs(const rc::Collider& other, std::initializer_list<std::string_view> names);
/// The three colliders an arriving vehicle is recognised by: "Body", "DumperTrigger", "Cube".
bool isArrivingVehicle(const rc::Collider& other);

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
