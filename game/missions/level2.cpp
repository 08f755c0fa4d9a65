/*
 * Hides one object on creation and leaves the rest to methods registered by name in describe,
 * which the scene can call.
 */
#include "game/missions/level2.h"

#include "game/missions/mission_helpers.h"

namespace game {

void Level2::describe(rc::TypeBuilder<Level2>& t) {
    t.field("stoppageGO", &Level2::stoppageGO)
        .field("joysticks", &Level2::joysticks)
        .field("d", &Level2::d)
        .method("SettingUpExc", &Level2::SettingUpExc)
        .method("StartFunction", &Level2::StartFunction);
}

void Level2::awake() {
    setActive(d, false);
}

void Level2::SettingUpExc() {
    setActive(stoppageGO, true);
    // The position is absolute, so repeated calls leave the group in the same place.
    if (rc::Object* j = joysticks.get()) j->transform().setLocalPosition({0.0f, -250.0f, 0.0f});
}

void Level2::StartFunction() {}

}  // namespace game
