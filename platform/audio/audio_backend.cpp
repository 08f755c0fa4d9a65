#include "platform/audio/audio_backend.h"

namespace rc {

VoiceId SilentAudioBackend::start(std::string_view clip, float volume, bool loop) {
    const VoiceId id = next_++;
    voices_[id] = Voice{std::string(clip), volume, loop, false};
    return id;
}

void SilentAudioBackend::stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::setHeld(VoiceId voice, bool held) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.held = held;
}

float SilentAudioBackend::clipLength(std::string_view clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? kDefaultClipLength : it->second;
}

void SilentAudioBackend::setClipLength(std::string clip, float seconds) {
    lengths_[std::move(clip)] = seconds;
}

const SilentAudioBackend::Voice* SilentAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace rc
