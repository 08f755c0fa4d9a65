#pragma once
// Every component class of the game, registered by name for scene files, button
// bindings, the scenario runner and `roadcrew --list-components`.

#include "platform/core/reflection.h"

namespace game {

/// Adds every game component class to the registry.
void registerGameComponents(rc::Registry& registry);

}  // namespace game
