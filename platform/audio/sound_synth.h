#pragma once
// The game's sounds, synthesised at start-up by our own code: no sound files ship.
// Each clip is mono 16-bit PCM at kSampleRate; looping clips (music, engine, roller,
// pouring) end where they begin so they loop without a click.

#include <cstdint>
#include <string_view>
#include <vector>

namespace rc {

constexpr int kSampleRate = 44100;

/// The clip names the scenes use; synthClip() knows each of them.
const std::vector<std::string_view>& knownClips();

/// The samples of a clip by name; an unknown name gives a short neutral beep so a missing
/// sound is heard, not silently lost.
std::vector<int16_t> synthClip(std::string_view name);

}  // namespace rc
