/*
 * Turns contact with a vehicle part into a markPatch call: the other object's name selects the
 * part, and the current level selects how the patch is marked. Without a Manager, or for a name
 * that is no working part, nothing happens.
 */
#include "game/missions/trashpatchtrigger.h"

#include "game/missions/patch_marking.h"
#include "game/state/general.h"
#include "game/vehicles/manager.h"
#include "platform/physics/collider.h"

namespace game {

void trashpatchtrigger::onTriggerEnter(rc::Collider& other) {
    Manager* holder = Manager::instance.get();
    if (!holder) return;
    const int level = General::CurrentLevel;
    switch (workingPartOf(other.object().name())) {
        case WorkingPart::Blade:
            // Level 7 asks for the finished material with renderer 0, level 4 passes renderer -1
            // without it, and other levels pass renderer 0 alone.
            markPatch(object(), *holder,
                      {.finishedMaterial = level == 7, .renderer = level == 4 ? -1 : 0});
            break;
        case WorkingPart::Wheel:
        case WorkingPart::Chute:
            markPatch(object(), *holder, {.finishedMaterial = true});
            break;
        case WorkingPart::Rear:
            // The bed must already be tipped at the moment of entry, as the test is not repeated
            // while contact lasts.
            if (level == 0 && mudBedTipped())
                markPatch(object(), *holder, {.renderer = 1});
            else if (level == 6 && rockBedTipped())
                markPatch(object(), *holder, {.finishedMaterial = true});
            break;
        case WorkingPart::None:
            break;
    }
}

}  // namespace game
