#pragma once
// The one registry of every component class the executable knows: the platform's and
// the game's.

#include <string>

#include "platform/core/reflection.h"
#include "platform/core/static_fields.h"

namespace app {

/// Every platform and game component, registered once.
const rc::Registry& componentRegistry();

/// The game's named process-wide statics.
const rc::StaticFields& staticFields();

/// `roadcrew --list-components`: one component a line, its fields and methods indented.
std::string listComponents(const rc::Registry& registry);

}  // namespace app
