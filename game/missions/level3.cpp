/*
 * Activates children 0 to 3 of MudGO once, at start.
 */
#include "game/missions/level3.h"

#include "game/missions/mission_helpers.h"

namespace game {

void Level3::start() {
    for (size_t heap = 0; heap < 4; ++heap) setChildActive(MudGO, heap, true);
}

}  // namespace game
