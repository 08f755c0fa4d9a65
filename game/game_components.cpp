#include "game/game_components.h"

namespace game {

void registerGameComponents(rc::Registry& /*registry*/) {
    // The game's scripts register here as they are written, one line each.
}

void registerGameStatics(rc::StaticFields& /*statics*/) {
    // "General.CurrentLevel" and the other statics that outlive a scene register here.
}

}  // namespace game
