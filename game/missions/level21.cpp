/*
 * Hands each collider that stays in the volume to the shared pouring rule, keeping no state of its
 * own.
 */
#include "game/missions/level21.h"

#include "game/missions/mission_helpers.h"

namespace game {

void level21::describe(rc::TypeBuilder<level21>& t) {
    t.field("mudParticles", &level21::mudParticles).field("Mud_GO", &level21::Mud_GO);
}

void level21::onTriggerStay(rc::Collider& other) {
    mission::pourRule(other, Mud_GO, mudParticles);
}

}  // namespace game
