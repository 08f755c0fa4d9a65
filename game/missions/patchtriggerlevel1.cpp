/*
 * Grows a patch by tween during contact and, separately, watches a scale each frame to report
 * success once.
 */
#include "game/missions/patchtriggerlevel1.h"

#include "game/missions/patch_marking.h"
#include "game/state/general.h"
#include "game/vehicles/tool_support.h"
#include "platform/anim/tween_system.h"
#include "platform/physics/collider.h"

namespace game {

// Uses stay rather than enter, so a bed tipped after the truck has backed in still starts the
// growth.
void patchtriggerlevel1::onTriggerStay(rc::Collider& other) {
    if (General::CurrentLevel.get() != 0 || other.object().name() != "DumperBackTrigger") return;
    if (!mudBedTipped()) return;
    if (rc::Object* growing = object().child(0))
        rc::tweenLocalScale(engine(), *growing, {1, 1, 1}, 2.0f);
}

void patchtriggerlevel1::update() {
    rc::Object* watched = patch.get();
    // Only the x scale is compared: 0.89 keeps waiting, 0.9 reports.
    if (reported_ || !watched || watched->transform().localScale().x < 0.9f) return;
    reported_ = true;
    reportSuccess();
}

}  // namespace game
