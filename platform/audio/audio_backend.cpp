/*
 * Keeps a table of live voices in place of a sound device: start() adds an entry, the setters
 * change it, stop() removes it and the queries read it back. Setting or stopping a voice that is
 * not in the table does nothing. No voice ends by itself here, so even a clip that does not loop
 * stays listed until stop() is called.
 */
#include "platform/audio/audio_backend.h"

namespace rc {

VoiceId SilentAudioBackend::start(std::string_view clip, const VoiceMix& mix, bool loop) {
    // Ids count upward and are not reused, so an old id cannot reach a newer voice.
    const VoiceId id = next_++;
    const Voice v{std::string(clip), mix.volume, loop, false, mix.pan, mix.pitch};
    voices_[id] = v;
    // This copy keeps the starting values; later setter calls change only the entry in voices_.
    if (keepStarts_) starts_.push_back(v);
    return id;
}

void SilentAudioBackend::stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::setPan(VoiceId voice, float pan) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pan = pan;
}

void SilentAudioBackend::setPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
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
    // The pointer goes into a std::map, so it survives other voices coming and going, but not the
    // stop of this one.
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<const SilentAudioBackend::Voice*> SilentAudioBackend::voicesOf(
    std::string_view clip) const {
    std::vector<const Voice*> out;
    for (const auto& [id, v] : voices_)
        if (v.clip == clip) out.push_back(&v);
    return out;
}

size_t SilentAudioBackend::startCount(std::string_view clip) const {
    size_t n = 0;
    // The comparison adds 1 or 0.
    for (const Voice& v : starts_) n += v.clip == clip;
    return n;
}

}  // namespace rc
