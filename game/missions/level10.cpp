/*
 * Polls the shared Manager every frame and applies the parking stage while areaCompleted holds;
 * without a Manager nothing happens.
 */
#include "game/missions/level10.h"

#include "game/missions/mission_helpers.h"
#include "game/vehicles/manager.h"

namespace game {

void level10::update() {
    if (currentLevel() != 9) return;
    Manager* holder = Manager::instance.get();
    if (!holder || !holder->areaCompleted) return;
    setActive(parking, true);
    addNavigationTarget(vehicle, parking);
}

}  // namespace game
