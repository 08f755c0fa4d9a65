#pragma once
// Registration of staging, hand-overs and parking.

#include "platform/core/reflection.h"
#include "platform/core/static_fields.h"

namespace game {

void registerStagingComponents(rc::Registry& registry);
void registerStagingStatics(rc::StaticFields& statics);

}  // namespace game
