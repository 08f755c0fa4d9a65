#pragma once
// The audio backend of the windowed client: SDL2_mixer channels playing the sounds that
// sound_synth makes at start-up. One voice is one mixer channel; a channel reused by a
// later voice is never stopped or changed through the earlier voice's id.
//
// open() fails cleanly without a sound device (then use SilentAudioBackend); with
// SDL_AUDIODRIVER=dummy it opens and plays into nothing.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace rc {

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// Opens the device and synthesises every known clip; false with `error` if the
    /// device cannot be opened.
    bool open(std::string& error);

    VoiceId start(std::string_view clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setHeld(VoiceId voice, bool held) override;
    float clipLength(std::string_view clip) const override;

private:
    struct Clip {
        std::vector<int16_t> samples;  // interleaved stereo at the device's rate
        Mix_Chunk* chunk = nullptr;
        float seconds = 0;
    };
    Clip* clip(std::string_view name);
    int channelOf(VoiceId voice) const;

    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
    std::vector<VoiceId> owner_;  // per channel: the voice that last started on it
    VoiceId next_ = 1;
    bool open_ = false;
};

}  // namespace rc
