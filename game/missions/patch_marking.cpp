/*
 * Turns collider names into working parts, reads whether a truck bed is tipped, and applies a
 * finished look to a patch. Callers choose the part and the look; the count goes to the holder
 * they pass in.
 */
#include "game/missions/patch_marking.h"

#include "game/missions/level4.h"
#include "game/missions/level7.h"
#include "game/vehicles/manager.h"
#include "game/vehicles/tool_support.h"
#include "platform/physics/box_collider.h"
#include "platform/visual/mesh_renderer.h"

namespace game {

WorkingPart workingPartOf(std::string_view name) {
    if (name == "Hook") return WorkingPart::Blade;
    if (name == "FW" || name == "RW") return WorkingPart::Wheel;
    if (name == "ejectionArea") return WorkingPart::Chute;
    if (name == "DumperBackTrigger") return WorkingPart::Rear;
    return WorkingPart::None;
}

bool mudBedTipped() {
    const Level4* l = Level4::instance.get();
    return l && tipped(bedTilt(l->Mud_GO));
}

bool rockBedTipped() {
    const Level7* l = Level7::instance.get();
    return l && tipped(bedTilt(l->Rocks_GO));
}

// Counts one patch per call, even if the patch lacks a collider or renderer. With disableCollider
// false the same patch can be counted again, so two calls add two.
void markPatch(rc::Object& patch, Manager& holder, const PatchLook& look) {
    if (look.disableCollider)
        if (auto* box = patch.getComponent<rc::BoxCollider>()) box->setEnabled(false);
    if (auto* rend = patch.getComponent<rc::MeshRenderer>()) {
        if (look.finishedMaterial) rend->setMaterial(holder.afterMat);
        if (look.renderer != 0) rend->setEnabled(look.renderer > 0);
    }
    holder.countPatch();
}

}  // namespace game
