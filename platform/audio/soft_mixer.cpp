/*
 * Holds the playing voices and mixes them block by block. The setters only store targets under
 * mutex_; mix() has render add each sounding voice to a 32-bit accumulator, removes those that
 * ended, and then adds the sum to the caller's buffer. stop() merely marks a voice that is
 * sounding, and the next block it is rendered in fades it out and drops it.
 */
#include "platform/audio/soft_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_mix.h"

// The mutex is held for a whole block: a block of 1024 frames with a dozen voices mixes in
// well under a tenth of a millisecond, so the game's thread never waits long for it.

namespace rc {

namespace {
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
constexpr float kMinPitch = 0.05f, kMaxPitch = 8;
float clampPitch(float p) {
    // The lower bound keeps a voice moving through its clip; NaN and infinity play at the normal
    // rate.
    return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
}
}  // namespace

VoiceId SoftMixer::start(std::shared_ptr<const ClipData> clip, const VoiceMix& mix, bool loop) {
    std::lock_guard lock(mutex_);
    const VoiceId id = next_++;
    // A null clip must not get into voices_, because mix and render dereference it unchecked. The
    // id is used up either way, so it never comes to mean another voice.
    if (!clip || voices_.size() >= kMaxVoices) return id;
    Voice v;
    v.id = id;
    v.clip = std::move(clip);
    v.target = {clamp01(mix.volume), std::clamp(std::isfinite(mix.pan) ? mix.pan : 0, -1.0f, 1.0f),
                clampPitch(mix.pitch)};
    v.loop = loop;
    voices_.push_back(std::move(v));
    return id;
}

SoftMixer::Voice* SoftMixer::find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const SoftMixer::Voice* SoftMixer::find(VoiceId voice) const {
    return const_cast<SoftMixer*>(this)->find(voice);
}

void SoftMixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    // Held voices are erased at once also because mix() skips them: one merely marked as stopping
    // would stay until it was released.
    if (Voice* v = find(voice)) {
        // A voice never heard, or held, has nothing to fade from.
        if (!v->begun || v->held)
            voices_.erase(voices_.begin() + (v - voices_.data()));
        else
            v->stopping = true;
    }
}

void SoftMixer::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->target.volume = clamp01(volume);
}

void SoftMixer::setPan(VoiceId voice, float pan) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice))
        v->target.pan = std::clamp(std::isfinite(pan) ? pan : 0, -1.0f, 1.0f);
}

void SoftMixer::setPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->target.pitch = clampPitch(pitch);
}

void SoftMixer::setHeld(VoiceId voice, bool held) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->held = held;
}

size_t SoftMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

bool SoftMixer::isLive(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return find(voice) != nullptr;
}

double SoftMixer::position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->position : -1;
}

bool SoftMixer::render(Voice& v, int32_t* acc, int frames) {
    const std::vector<int16_t>& s = v.clip->samples;
    const size_t n = s.size();
    // An empty clip ends the voice at once; the loop below reads s[at] and needs at least one
    // sample.
    if (n == 0) return false;
    const StereoGains pan = panGains(v.target.pan);
    const float toLeft = v.stopping ? 0 : v.target.volume * pan.left;
    const float toRight = v.stopping ? 0 : v.target.volume * pan.right;
    // The first block starts at its target gains, so the attack of a clip is not softened by a
    // glide up from 0.
    if (!v.begun) v.gainLeft = toLeft, v.gainRight = toRight, v.begun = true;
    // A straight glide across the block: from 0 to 0.5 over 1000 frames adds 0.0005 per frame. A
    // stopping voice has targets of 0, which makes its fade.
    const float stepLeft = (toLeft - v.gainLeft) / static_cast<float>(frames);
    const float stepRight = (toRight - v.gainRight) / static_cast<float>(frames);
    const double rate = v.target.pitch;
    const double length = static_cast<double>(n);
    float gl = v.gainLeft, gr = v.gainRight;
    double pos = v.position;
    bool ended = false;
    for (int i = 0; i < frames; ++i) {
        const size_t at = static_cast<size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(at));
        const float a = s[at];
        // The sample after the last is the first again for a loop, silence for a one-shot.
        const float b = at + 1 < n ? s[at + 1] : (v.loop ? s[0] : 0.0f);
        // Linear interpolation between neighbouring samples: at position 10.25, with 100 and 200
        // around it, the value is 125.
        const float value = a + (b - a) * frac;
        gl += stepLeft;
        gr += stepRight;
        // The sum has ample room in 32 bits: 48 voices at full scale reach about 1.6 million.
        acc[2 * i] += static_cast<int32_t>(value * gl);
        acc[2 * i + 1] += static_cast<int32_t>(value * gr);
        pos += rate;
        if (pos >= length) {
            if (!v.loop) {
                ended = true;
                break;
            }
            // fmod rather than one subtraction, as a high rate can pass a very short clip several
            // times in one step: position 10 in a clip of 3 samples becomes 1.
            pos = std::fmod(pos, length);
        }
    }
    // Stores the exact targets, so rounding from the repeated additions does not carry over into
    // later blocks.
    v.gainLeft = toLeft;
    v.gainRight = toRight;
    v.position = pos;
    return !ended && !v.stopping;
}

void SoftMixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    acc_.assign(static_cast<size_t>(frames) * 2, 0);
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        // The acquire load pairs with the release store made when the clip is filled; samples may
        // be read only after it gives true.
        const bool waiting = !v.clip->ready.load(std::memory_order_acquire);
        if (v.held || waiting) {
            if (waiting && v.stopping) {
                voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
            continue;
        }
        if (!render(v, acc_.data(), frames)) {
            // The next voice slides into slot i, so the index stays put.
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // Adds to what out already holds, so the caller must have initialised it. Clamping makes 30000
    // + 10000 come out as 32767 instead of wrapping round to a negative value.
    for (size_t i = 0; i < acc_.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(acc_[i] + out[i], -32768, 32767));
}

}  // namespace rc
