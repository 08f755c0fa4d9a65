#pragma once
// Small helpers the menu scripts share: the click sound and the music source.

#include "platform/core/engine.h"

namespace rc {
class AudioSource;
class Image;
}  // namespace rc

namespace game::menu {

/// Plays the audio source of the object named "ClickSound"; nothing if the scene has none.
void playClickSound(rc::Engine& engine);

/// The audio source of the object named "AudioSource" (the music), or nullptr.
rc::AudioSource* findMusicSource(rc::Engine& engine);

/// Adds 0.2 to a volume bar's fill when it is below 1 (the bar clamps to 0..1).
void stepUp(rc::Image* bar);
/// Takes 0.2 from a volume bar's fill when it is above 0.
void stepDown(rc::Image* bar);

}  // namespace game::menu
