#pragma once
// Registration of this folder's component classes and named statics.

#include "platform/core/reflection.h"
#include "platform/core/static_fields.h"

namespace game {

void registerVehiclesComponents(rc::Registry& registry);
void registerVehiclesStatics(rc::StaticFields& statics);

}  // namespace game
