#pragma once
// Registration of the level mission scripts.

#include "platform/core/reflection.h"
#include "platform/core/static_fields.h"

namespace game {

void registerMissionScriptComponents(rc::Registry& registry);
void registerMissionScriptStatics(rc::StaticFields& statics);

}  // namespace game
