#pragma once
// Registration of the audio component classes.

#include "platform/core/reflection.h"

namespace rc {

void registerAudioComponents(Registry& registry);

}  // namespace rc
