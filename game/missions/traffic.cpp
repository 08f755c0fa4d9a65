#include "game/missions/traffic.h"

#include "game/missions/mission_helpers.h"
#include "platform/anim/path_mover.h"
#include "platform/physics/collider.h"

namespace game {

// The car does not count its obstacles: the first one to leave starts it again, even if
// another still stands in the way.
void Traffic::onTriggerEnter(rc::Collider& other) {
    if (mission::nameOf(other) == "Cube") return;
    if (auto* mover = object().getComponent<rc::PathMover>()) mover->pause();
}

void Traffic::onTriggerExit(rc::Collider& other) {
    if (mission::nameOf(other) == "Cube") return;
    if (auto* mover = object().getComponent<rc::PathMover>()) mover->resume();
}

}  // namespace game
