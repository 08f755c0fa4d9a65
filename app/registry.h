#pragma once
// The one registry of every component class the executable knows: the platform's and
// the game's.

#include <string>

#include "platform/core/reflection.h"

namespace app {

/// Every platform and game component, registered once.
const rc::Registry& componentRegistry();

/// `roadcrew --list-components`: one component a line, its fields and methods indented.
std::string listComponents(const rc::Registry& registry);

}  // namespace app
