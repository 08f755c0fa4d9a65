#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"

namespace rc {

void registerAudioComponents(Registry& registry) {
    registry.add<AudioSource>();
}

}  // namespace rc
