/*
 * Adds the audio source and vehicle sound classes to the registry it is given.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/vehicle_sound.h"

namespace rc {

void registerAudioComponents(Registry& registry) {
    registry.add<AudioSource>();
    registry.add<VehicleSound>();
}

}  // namespace rc
