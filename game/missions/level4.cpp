#include "game/missions/level4.h"

#include "platform/physics/collider.h"

namespace game {

void Level4::describe(rc::TypeBuilder<Level4>& t) {
    t.field("Mud_GO", &Level4::Mud_GO).field("mudParticles", &Level4::mudParticles);
}

void Level4::awake() { instance = refAs<Level4>(); }

void Level4::start() {}

void Level4::onTriggerEnter(rc::Collider& /*other*/) {}

void Level4::onTriggerStay(rc::Collider& /*other*/) {}

void Level4::onTriggerExit(rc::Collider& /*other*/) {}

}  // namespace game
