#include "game/missions/level10.h"

#include "game/missions/mission_helpers.h"
#include "game/vehicles/manager.h"

namespace game {

void level10::update() {
    if (mission::level() != 9) return;
    Manager* holder = Manager::instance->get();
    if (!holder || !holder->areaCompleted) return;
    mission::setActive(parking, true);
    mission::addNavigationTarget(vehicle, parking);
}

}  // namespace game
