#pragma once
// What the audio model asks of a sound device: start, stop, hold and set the volume of a
// voice. The client plugs in its mixer; headless runs and tests use SilentAudioBackend,
// which only keeps the state so it can be inspected.
//
// Volumes handed to a backend are final: the source's volume, its mute and the master
// volume are already mixed in. Whether a clip has ended is decided by the AudioSystem from
// clipLength(), not by the backend, so headless and windowed runs agree.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace rc {

/// A playing sound on a backend; 0 is no voice.
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` from its beginning at `volume` (0..1); returns a voice, never 0.
    virtual VoiceId start(std::string_view clip, float volume, bool loop) = 0;
    /// Ends a voice; unknown voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    /// Sets a voice's final volume, 0..1.
    virtual void setVolume(VoiceId voice, float volume) = 0;
    /// Holds (true) or resumes (false) a voice where it is.
    virtual void setHeld(VoiceId voice, bool held) = 0;
    /// Length of a clip in seconds; 0 or less when the backend does not know it.
    virtual float clipLength(std::string_view clip) const = 0;
};

/// A backend without a device: it records each voice's state and knows clip lengths from
/// a table (1 s for clips not in it).
class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        float volume = 0;
        bool loop = false;
        bool held = false;
    };
    static constexpr float kDefaultClipLength = 1.0f;  ///< seconds

    VoiceId start(std::string_view clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setHeld(VoiceId voice, bool held) override;
    float clipLength(std::string_view clip) const override;

    /// Gives a clip its length in seconds.
    void setClipLength(std::string clip, float seconds);
    /// A live voice's state, or nullptr once it was stopped.
    const Voice* voice(VoiceId id) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, float, std::less<>> lengths_;
    VoiceId next_ = 1;
};

}  // namespace rc
