/*
 * Chooses what a contact does to the patch from the touching part and the level index, then leaves
 * the change and the count to markPatch(). Without a Manager there is nothing to count on, so the
 * contact is ignored.
 */
#include "game/missions/patch_trigger.h"

#include "game/missions/patch_marking.h"
#include "game/state/general.h"
#include "game/vehicles/manager.h"
#include "platform/physics/collider.h"

namespace game {

void PatchTrigger::onTriggerEnter(rc::Collider& other) {
    Manager* holder = Manager::instance.get();
    if (!holder) return;
    const int level = General::CurrentLevel;
    switch (workingPartOf(other.object().name())) {
        case WorkingPart::Blade:
            // Outside level index 3 the patch stays live and each pass of the blade counts.
            if (level == 3)
                markPatch(object(), *holder, {.disableCollider = true, .renderer = -1});
            else
                markPatch(object(), *holder, {.disableCollider = false});
            break;
        case WorkingPart::Wheel:
        case WorkingPart::Chute:
            markPatch(object(), *holder, {.finishedMaterial = true});
            break;
        case WorkingPart::Rear:
            // The tilt is read only at the moment of entry. If the bed is level then, the patch is
            // neither changed nor counted and its collider stays on, so a later entry can still
            // fill it.
            if ((level == 0 || level == 1 || level == 9) && mudBedTipped())
                markPatch(object(), *holder, {.renderer = 1});
            else if (level == 6 && rockBedTipped())
                markPatch(object(), *holder, {.finishedMaterial = true});
            break;
        case WorkingPart::None:
            break;
    }
}

}  // namespace game
