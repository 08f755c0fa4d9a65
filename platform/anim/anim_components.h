#pragma once
// Registration of the animation component classes.

#include "platform/core/reflection.h"

namespace rc {

void registerAnimComponents(Registry& registry);

}  // namespace rc
