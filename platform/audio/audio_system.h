#pragma once
// The global listener and the voices of every playing audio source.
//
// Audio runs in real time: a clip keeps playing while the time scale is 0, as sound does in
// engines of this kind. Only the listener's `paused` flag holds it (the pause dialog sets
// both). A non-looping clip ends after its length in unpaused real seconds of the frame
// clock (a clip started during a frame counts from that frame's time); a clip whose length
// the backend does not know plays until stopped.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace rc {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    /// A null backend means a SilentAudioBackend.
    explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // The listener.
    /// Holds every voice where it is (true) or lets them go on (false).
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// Volume of all sound, clamped to 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    AudioBackend& backend() { return *backend_; }

    // Used by AudioSource.
    /// Starts a voice for the source's clip at its current settings.
    VoiceId play(AudioSource& source);
    void stop(VoiceId voice);
    /// A source's own pause, on top of the listener's.
    void hold(VoiceId voice, bool held);
    bool isLive(VoiceId voice) const;
    /// Unpaused real seconds the voice has played (wraps for a looping clip); 0 if unknown.
    float position(VoiceId voice) const;
    size_t voiceCount() const { return voices_.size(); }

    void update(float dt) override;
    void sceneUnloading() override;

private:
    struct Voice {
        VoiceId id = 0;
        std::weak_ptr<Component> source;
        AudioSource* raw = nullptr;  // valid while `source` is
        double position = 0;         // unpaused real seconds played
        double stamp = 0;            // frame-clock time up to which position is counted
        float length = 0;
        bool loop = false;
        bool held = false;
        float sentVolume = 0;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    float mixedVolume(const AudioSource& source) const;
    /// Counts the real time since the voice's stamp if it was playing through it.
    void credit(Voice& voice);
    void stopAll();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    bool paused_ = false;
    float masterVolume_ = 1;
};

}  // namespace rc
