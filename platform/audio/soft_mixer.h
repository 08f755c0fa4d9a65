#pragma once
// Our own mixer: it plays every voice of the game into one stereo stream, resampling each
// on the fly so an engine loop can run faster or slower as its vehicle works, and panning
// it between the ears. The device's callback (or a recording) pulls the stream with mix();
// the game's thread starts, changes and stops voices meanwhile. Every call is thread-safe.
//
// Rules:
//  - A voice's clip may still be being made when the voice starts: it waits silently at
//    its beginning until the samples are there, then plays from the start.
//  - Volume and pan changes glide over the next mixed block, and stop() fades the voice
//    out over it, so no change clicks.
//  - A non-looping voice ends at the end of its clip and is forgotten; later calls with
//    its id do nothing, as for any unknown id.
//  - At most kMaxVoices play at once; a start beyond that is dropped (its id stays unknown).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace rc {

/// A sound's samples: mono 16-bit at the mixer's rate, filled in once, perhaps on another
/// thread; `ready` turns true when they are complete and never changes again.
struct ClipData {
    std::vector<int16_t> samples;
    std::atomic<bool> ready{false};
};

class SoftMixer {
public:
    static constexpr size_t kMaxVoices = 48;

    /// Starts `clip` from its beginning; returns a voice, never 0.
    VoiceId start(std::shared_ptr<const ClipData> clip, const VoiceMix& mix, bool loop);
    /// Fades the voice out over the next block and ends it.
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, float volume);  ///< 0..1
    void setPan(VoiceId voice, float pan);        ///< -1..1
    void setPitch(VoiceId voice, float pitch);    ///< playback rate, > 0
    void setHeld(VoiceId voice, bool held);       ///< held voices keep their place, silent

    /// Adds `frames` stereo frames (interleaved left, right) of every voice to `out`,
    /// saturating at the 16-bit limits.
    void mix(int16_t* out, int frames);

    /// Voices started and not yet ended (held ones included).
    size_t voiceCount() const;
    bool isLive(VoiceId voice) const;
    /// Source samples the voice has played, for tests; -1 for an unknown voice.
    double position(VoiceId voice) const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const ClipData> clip;
        VoiceMix target;
        float gainLeft = 0, gainRight = 0;  // applied at the end of the last block
        double position = 0;                // in source samples
        bool loop = false;
        bool held = false;
        bool stopping = false;
        bool begun = false;  // mixed at least once (its gains start at their targets)
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    /// Adds one voice into `acc`; false once it has ended.
    static bool render(Voice& v, int32_t* acc, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<int32_t> acc_;  // the block being mixed, reused
    VoiceId next_ = 1;
};

}  // namespace rc
