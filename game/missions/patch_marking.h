#pragma once
// What the road-patch triggers share: which working part touched a patch, the look a
// finished patch takes, and the count on the level's patch holder.

#include <string_view>

#include "platform/core/object.h"

namespace game {

class Manager;

/// The working part a collider's object name stands for.
enum class WorkingPart { None, Blade, Wheel, Chute, Rear };
WorkingPart workingPartOf(std::string_view colliderName);

/// The dump truck's bed tipped, read through the mud load (`Level4`) or the rock load
/// (`Level7`); false in a level without that script.
bool mudBedTipped();
bool rockBedTipped();

/// Changes to a patch marked done.
struct PatchLook {
    bool disableCollider = true;    ///< the patch takes no more contacts
    bool finishedMaterial = false;  ///< the renderer takes the holder's `afterMat`
    int renderer = 0;               ///< -1 hide, +1 show, 0 leave
};

/// Applies `look` to `patch` and counts one patch on `holder`.
void markPatch(rc::Object& patch, Manager& holder, const PatchLook& look);

}  // namespace game
