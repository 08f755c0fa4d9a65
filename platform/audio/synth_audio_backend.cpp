/*
 * Connects clip names to mixed sound: start() gets the clip from the bank and gives it to the
 * mixer, and the returned voice id is what the later calls hand back to the mixer. The mixed
 * frames leave either through mix(), when a caller pulls them, or through advance(), which pushes
 * them into the WAV file while one is open.
 */
#include "platform/audio/synth_audio_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/sound_synth.h"
#include "platform/core/log.h"

namespace rc {

SynthAudioBackend::SynthAudioBackend(bool background) : clips_(background) {
    const char* trace = std::getenv("ROADCREW_AUDIO_TRACE");
    // Unset, empty or beginning with '0' leaves tracing off.
    trace_ = trace && *trace && *trace != '0';
}

SynthAudioBackend::~SynthAudioBackend() {
    std::string error;
    if (!finishRecording(error)) log(LogLevel::Error, "sound recording", error);
}

VoiceId SynthAudioBackend::start(std::string_view clip, const VoiceMix& mix, bool loop) {
    if (trace_) {
        char line[160];
        // The precision bounds the read, because a string_view need not end in a null.
        std::snprintf(line, sizeof line, "%.*s volume %.2f pan %.2f pitch %.2f%s",
                      static_cast<int>(clip.size()), clip.data(), mix.volume, mix.pan, mix.pitch,
                      loop ? " loop" : "");
        log(LogLevel::Info, "sound", line);
    }
    return mixer_.start(clips_.get(clip), mix, loop);
}

void SynthAudioBackend::stop(VoiceId voice) {
    mixer_.stop(voice);
}

void SynthAudioBackend::setVolume(VoiceId voice, float volume) {
    mixer_.setVolume(voice, volume);
}

void SynthAudioBackend::setPan(VoiceId voice, float pan) {
    mixer_.setPan(voice, pan);
}

void SynthAudioBackend::setPitch(VoiceId voice, float pitch) {
    mixer_.setPitch(voice, pitch);
}

void SynthAudioBackend::setHeld(VoiceId voice, bool held) {
    mixer_.setHeld(voice, held);
}

float SynthAudioBackend::clipLength(std::string_view clip) const {
    return clipSeconds(clip);
}

void SynthAudioBackend::mix(int16_t* out, int frames) {
    mixer_.mix(out, frames);
}

bool SynthAudioBackend::record(const std::string& path, std::string& error) {
    owed_ = 0;
    return wav_.open(path, kSampleRate, error);
}

bool SynthAudioBackend::finishRecording(std::string& error) {
    return wav_.close(error);
}

void SynthAudioBackend::advance(double realSeconds) {
    if (!wav_.isOpen() || !(realSeconds > 0)) return;
    // The fraction is carried over so the recording doesn't drift from real time: steps of 1/144 s
    // owe 306.25 frames, so about every fourth call mixes 307.
    owed_ += realSeconds * kSampleRate;
    const int frames = static_cast<int>(owed_);
    owed_ -= frames;
    constexpr int kBlock = 1024;  // as a device's callback would take it
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        // The mixer adds to what the buffer holds, so each block must start from silence.
        block_.assign(static_cast<size_t>(n) * 2, 0);
        mixer_.mix(block_.data(), n);
        wav_.write(block_.data(), static_cast<size_t>(n));
        done += n;
    }
}

}  // namespace rc
