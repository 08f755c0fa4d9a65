#pragma once
// What the audio model asks of a sound device: start, stop, hold and set the volume, pan
// and pitch of a voice. The client plugs in its mixer; headless runs and tests use
// SilentAudioBackend, which only keeps the state so it can be inspected.
//
// Volumes handed to a backend are final: the source's volume, its mute, the master volume
// and the distance to the listener are already mixed in. Whether a clip has ended is decided by the
// AudioSystem from clipLength(), not by the backend, so headless and windowed runs agree.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

/// A playing sound on a backend; 0 is no voice.
using VoiceId = uint64_t;

/// How a voice is heard.
struct VoiceMix {
    float volume = 1;  ///< 0..1, final
    float pan = 0;     ///< -1 (left) .. 1 (right)
    float pitch = 1;   ///< playback rate: 2 plays an octave up in half the time
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` from its beginning; returns a voice, never 0.
    virtual VoiceId start(std::string_view clip, const VoiceMix& mix, bool loop) = 0;
    /// Starts `clip` at `volume` (0..1), centred, at its own pitch.
    VoiceId start(std::string_view clip, float volume, bool loop) {
        return start(clip, VoiceMix{volume, 0, 1}, loop);
    }
    /// Ends a voice; unknown voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    /// Sets a voice's final volume, 0..1.
    virtual void setVolume(VoiceId voice, float volume) = 0;
    /// Sets a voice's pan, -1..1.
    virtual void setPan(VoiceId voice, float pan) = 0;
    /// Sets a voice's playback rate (1 as made).
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    /// Holds (true) or resumes (false) a voice where it is.
    virtual void setHeld(VoiceId voice, bool held) = 0;
    /// Length of a clip in seconds at its own pitch; 0 or less when the backend does not
    /// know it.
    virtual float clipLength(std::string_view clip) const = 0;
    /// A frame of `realSeconds` went by (a backend that records mixes that much).
    virtual void advance(double /*realSeconds*/) {}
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
        float pan = 0;
        float pitch = 1;
    };
    static constexpr float kDefaultClipLength = 1.0f;  ///< seconds

    using AudioBackend::start;
    VoiceId start(std::string_view clip, const VoiceMix& mix, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPan(VoiceId voice, float pan) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setHeld(VoiceId voice, bool held) override;
    float clipLength(std::string_view clip) const override;

    /// Gives a clip its length in seconds.
    void setClipLength(std::string clip, float seconds);
    /// A live voice's state, or nullptr once it was stopped.
    const Voice* voice(VoiceId id) const;
    size_t voiceCount() const { return voices_.size(); }
    /// The live voices playing `clip`.
    std::vector<const Voice*> voicesOf(std::string_view clip) const;

    /// Keeps every voice as it started (off at first: a long headless run would pile
    /// them up), so a test sees short sounds that have ended since.
    void keepStarts(bool on) { keepStarts_ = on; }
    const std::vector<Voice>& starts() const { return starts_; }
    /// How many kept starts played `clip`.
    size_t startCount(std::string_view clip) const;

private:
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, float, std::less<>> lengths_;
    std::vector<Voice> starts_;
    VoiceId next_ = 1;
    bool keepStarts_ = false;
};

}  // namespace rc
