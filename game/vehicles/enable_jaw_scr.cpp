/*
 * Enables at start the bucket script that suits the current level. It never disables the other
 * one, so a script the scene left on keeps running.
 */
#include "game/vehicles/enable_jaw_scr.h"

#include "game/state/general.h"
#include "game/vehicles/excavator_jaw.h"
#include "game/vehicles/mud_jaw.h"

namespace game {

void EnableJawScr::start() {
    rc::Object* bucket = jaw.get();
    if (!bucket) return;
    const int level = General::CurrentLevel;
    if (level == 5 || level == kTruckLoadingLevel) {
        if (auto* rocks = bucket->getComponent<ExcavatorJaw>()) rocks->setEnabled(true);
    } else if (level == MudJaw::kMudLevel) {
        if (auto* mud = bucket->getComponent<MudJaw>()) mud->setEnabled(true);
    }
}

}  // namespace game
