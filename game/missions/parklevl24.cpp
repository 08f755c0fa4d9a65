/*
 * Reports success on the first "Player" contact; the flag is set before reporting, so later
 * contacts return early.
 */
#include "game/missions/parklevl24.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/physics/collider.h"

namespace game {

void parklevl24::describe(rc::TypeBuilder<parklevl24>& /*t*/) {}

void parklevl24::onTriggerEnter(rc::Collider& other) {
    if (arrived_ || !other.object().compareTag("Player")) return;
    arrived_ = true;
    reportSuccess();
}

}  // namespace game
