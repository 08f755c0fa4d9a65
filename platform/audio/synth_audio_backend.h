#pragma once
// The audio backend that plays the game's synthesised clips through our own mixer
// (soft_mixer.h), with pitch and pan. A device pulls the mixed stream with mix() (the
// client's sound device does, from its callback); a recording instead mixes exactly the game's
// frames (advance()) into a WAV file, so what a run sounded like can be measured.
//
// Clip lengths come from the synthesiser's table, so they are known before the clips are
// made. With ROADCREW_AUDIO_TRACE=1 each start is printed (clip, volume, pan, pitch), to
// see when the world's sounds fire.

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/clip_bank.h"
#include "platform/audio/soft_mixer.h"
#include "platform/audio/wav_file.h"

namespace rc {

class SynthAudioBackend : public AudioBackend {
public:
    /// `background`: synthesise the clips on a worker (for a device); otherwise each clip
    /// is made when it first plays (for recordings: the same output on every run).
    explicit SynthAudioBackend(bool background);
    ~SynthAudioBackend() override;

    using AudioBackend::start;
    VoiceId start(std::string_view clip, const VoiceMix& mix, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPan(VoiceId voice, float pan) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setHeld(VoiceId voice, bool held) override;
    float clipLength(std::string_view clip) const override;
    /// While recording: mixes `realSeconds` of sound into the file.
    void advance(double realSeconds) override;

    /// Adds `frames` stereo frames of every voice to `out` (any thread).
    void mix(int16_t* out, int frames);

    /// Records the mix of the frames from now on into a WAV file at `path`.
    bool record(const std::string& path, std::string& error);
    /// Completes the recording; false with `error` if it could not be written.
    bool finishRecording(std::string& error);
    bool recording() const { return wav_.isOpen(); }

    SoftMixer& mixer() { return mixer_; }
    ClipBank& clips() { return clips_; }

private:
    ClipBank clips_;
    SoftMixer mixer_;
    WavFile wav_;
    double owed_ = 0;  // frames of recording time not yet mixed (a fraction of one)
    bool trace_ = false;
    std::vector<int16_t> block_;
};

}  // namespace rc
