#pragma once
// Every component class of the game, registered by name for scene files, button
// bindings, the scenario runner and `roadcrew --list-components`, and the game's named
// process-wide statics.

#include "platform/core/reflection.h"
#include "platform/core/static_fields.h"

namespace game {

/// Adds every game component class to the registry.
void registerGameComponents(rc::Registry& registry);

/// Adds the game's process-wide statics that tools read by name.
void registerGameStatics(rc::StaticFields& statics);

}  // namespace game
