#include "game/missions/level7.h"

#include "platform/physics/collider.h"

namespace game {

void Level7::describe(rc::TypeBuilder<Level7>& t) {
    t.field("Rocks_GO", &Level7::Rocks_GO).field("mudParticles", &Level7::mudParticles);
}

void Level7::awake() {
    instance = refAs<Level7>();
    if (auto* rocks = Rocks_GO.get()) rocks->setActive(true);
}

void Level7::onTriggerEnter(rc::Collider& /*other*/) {}

void Level7::onTriggerStay(rc::Collider& /*other*/) {}

void Level7::onTriggerExit(rc::Collider& /*other*/) {}

}  // namespace game
