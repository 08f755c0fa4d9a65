#pragma once
// The global listener and the voices of every playing audio source, and of the world's own
// sounds (engines, tools, knocks, steps) that belong to no audio source.
//
// Audio runs in real time: a source's clip keeps playing while the time scale is 0, as
// sound does in engines of this kind. Only the listener's `paused` flag holds it (the pause
// dialog sets both). A non-looping clip ends after its length in unpaused real seconds of
// the frame clock (a clip started during a frame counts from that frame's time), divided
// by its pitch; a clip whose length the backend does not know plays until stopped.
//
// Positional voices (world voices, and sources marked `spatial`) are mixed from where they
// are against the listener's pose (sound_mix.h): quieter with distance, panned to their
// side. World voices also hold while the time scale is 0: the world they come from stands
// still, and goes on where it was when time runs again.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_mix.h"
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

    /// Where the player hears from; the client sets it from its view every frame. Voices
    /// are mixed for it at the next update.
    void setListener(const Listener& listener) { listener_ = listener; }
    const Listener& listener() const { return listener_; }

    AudioBackend& backend() { return *backend_; }

    // World voices: owned by the caller, who stops them (a scene change stops them too).
    /// Starts `clip` at a place at `volume` (0..1, before the master volume and distance).
    VoiceId playAt(std::string_view clip, Vec3 position, float volume, float pitch = 1,
                   bool loop = false);
    /// Moves a world voice and sets its own volume and pitch; mixed at once.
    void setWorldVoice(VoiceId voice, Vec3 position, float volume, float pitch);

    // Used by AudioSource.
    /// Starts a voice for the source's clip at its current settings.
    VoiceId play(AudioSource& source);
    /// Ends a voice (a source's or a world voice); unknown voices are ignored.
    void stop(VoiceId voice);
    /// A source's own pause, on top of the listener's.
    void hold(VoiceId voice, bool held);
    bool isLive(VoiceId voice) const;
    /// Seconds of the clip the voice has played (wraps for a looping clip); 0 if unknown.
    float position(VoiceId voice) const;
    size_t voiceCount() const { return voices_.size(); }

    void update(float dt) override;
    void sceneUnloading() override;

private:
    struct Voice {
        VoiceId id = 0;
        std::weak_ptr<Component> source;  // empty for a world voice
        AudioSource* raw = nullptr;       // valid while `source` is
        bool world = false;
        bool spatial = false;
        Vec3 place{0, 0, 0};  // a world voice's position
        float ownVolume = 1;  // a world voice's volume
        float pitch = 1;
        double position = 0;  // unpaused real seconds played, times the pitch
        double stamp = 0;     // frame-clock time up to which position is counted
        float length = 0;
        bool loop = false;
        bool held = false;  // the source's own pause
        bool sentHeld = false;
        VoiceMix sent;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    float mixedVolume(const AudioSource& source) const;
    /// The voice's volume, pan and pitch as heard now.
    VoiceMix mixOf(const Voice& voice) const;
    /// Sends what changed in the voice's mix to the backend.
    void remix(Voice& voice);
    bool shouldHold(const Voice& voice) const;
    /// Holds or resumes the voice on the backend as the rules above want it.
    void applyHold(Voice& voice);
    /// Counts the real time since the voice's stamp if it was playing through it.
    void credit(Voice& voice);
    void stopAll();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    Listener listener_;
    bool paused_ = false;
    float masterVolume_ = 1;
};

}  // namespace rc
