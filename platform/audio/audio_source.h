#pragma once
// A sound on a scene object. The clip is the name of a sound the game synthesises.
//
// Play() restarts the clip; it only plays while the component is active and enabled, and
// disabling the component or deactivating its object stops it. With playOnAwake the clip
// starts each time the source becomes enabled on an active object. Without an AudioSystem
// in the engine a source never plays (isPlaying stays false). A spatial source is heard
// from its object's place, quieter far from the listener and panned to its side; music and
// the interface's sounds are not spatial.

#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"

namespace rc {

class AudioSystem;

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void describe(TypeBuilder<AudioSource>& t);

    AudioSource() = default;
    /// A copy (instantiate) takes the settings, not the playback.
    AudioSource(const AudioSource& other);

    std::string clip;         ///< name of the sound
    float volume = 1;         ///< 0..1, mixed with the master volume
    bool loop = false;        ///< repeats until stopped
    bool playOnAwake = true;  ///< plays each time it becomes enabled on an active object
    bool mute = false;        ///< plays silently (time still runs)
    bool spatial = false;     ///< heard from where its object is (a machine's sound), not flat

    /// Starts the clip from its beginning; does nothing while inactive or disabled.
    void Play();
    /// Stops and forgets the position.
    void Stop();
    /// Holds the clip where it is; UnPause() goes on from there.
    void Pause();
    void UnPause();
    /// True from Play() until Stop(), Pause(), disabling, or the end of a non-looping clip.
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip, 0 when not playing.
    float time() const;
    /// How many times Play() started the clip, for tests and the scenario runner.
    int playCount() const { return playCount_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* audio() const;
    void voiceEnded() { playing_ = false, voice_ = 0; }

    bool playing_ = false;  // the field "playing": scripts read it, the source sets it
    VoiceId voice_ = 0;
    int playCount_ = 0;
};

}  // namespace rc
