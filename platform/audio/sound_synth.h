#pragma once
// The game's sounds, synthesised by our own code: no sound files ship. Each clip is mono
// 16-bit PCM at kSampleRate; looping clips (music, engine, roller, hydraulic, pouring) end
// where they begin so they loop without a click. A clip's length is known without making
// it, so a sound can be scheduled while it is still being synthesised.
//
// Synthesis is deterministic and keeps no state between calls: any thread may make any
// clip, and a clip is the same every run.

#include <cstdint>
#include <string_view>
#include <vector>

namespace rc {

constexpr int kSampleRate = 44100;

/// The clip names the game uses, in the order they are best made: the first scene's
/// sounds and the music come first.
const std::vector<std::string_view>& knownClips();

/// Seconds the clip lasts, without making it; the beep's length for an unknown name.
float clipSeconds(std::string_view name);

/// The samples of a clip by name; an unknown name gives a short neutral beep so a missing
/// sound is heard, not silently lost.
std::vector<int16_t> synthClip(std::string_view name);

}  // namespace rc
