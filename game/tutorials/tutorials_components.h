#pragma once
// Registration of this folder's component classes and named statics.

#include "platform/core/reflection.h"
#include "platform/core/static_fields.h"

namespace game {

void registerTutorialsComponents(rc::Registry& registry);
void registerTutorialsStatics(rc::StaticFields& statics);

}  // namespace game
