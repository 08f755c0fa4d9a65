#pragma once
// Registration of the visual data-model component classes.

#include "platform/core/reflection.h"

namespace rc {

void registerVisualComponents(Registry& registry);

}  // namespace rc
