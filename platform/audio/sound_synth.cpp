#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rc {

namespace {

constexpr float kTau = 6.28318530718f;

struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * kSampleRate), 0.0f) {}
    size_t at(float t) const {
        return std::min(s.size(), static_cast<size_t>(std::max(0.0f, t) * kSampleRate));
    }
};

// A tone with a short attack and an exponential decay, added at time `t0`.
void tone(Buffer& b, float t0, float seconds, float hz, float gain, float decay = 6,
          bool square = false) {
    const size_t from = b.at(t0), to = b.at(t0 + seconds);
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / kSampleRate;
        const float env =
            std::min(1.0f, t * 200) * std::exp(-t * decay) * std::min(1.0f, (seconds - t) * 100);
        float w = std::sin(kTau * hz * t);
        if (square) w = w > 0 ? 0.6f : -0.6f;
        b.s[i] += w * env * gain;
    }
}

uint32_t noiseState = 1;
float noise() {
    noiseState = noiseState * 1664525u + 1013904223u;
    return static_cast<float>((noiseState >> 9) & 0x7fff) / 16383.5f - 1;
}

float midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

Buffer music(bool menu) {
    // Four bars of a light chord progression with a walking bass, 8 s, looped.
    const float beat = 0.5f;
    Buffer b(16 * beat);
    const int roots[4] = {menu ? 60 : 57, menu ? 67 : 53, menu ? 69 : 60, menu ? 65 : 55};
    for (int bar = 0; bar < 4; ++bar) {
        const int r = roots[bar];
        const float t = static_cast<float>(bar) * 4 * beat;
        for (int k = 0; k < 4; ++k) {
            tone(b, t + static_cast<float>(k) * beat, beat * 0.95f, midi(r - 24 + (k % 2) * 7),
                 0.22f, 3);
            const int arp[4] = {0, 4, 7, 12};
            tone(b, t + static_cast<float>(k) * beat, beat * 0.5f, midi(r + arp[k]), 0.12f, 5);
            tone(b, t + static_cast<float>(k) * beat + beat * 0.5f, beat * 0.45f,
                 midi(r + arp[(k + 2) % 4]), 0.09f, 6);
        }
    }
    return b;
}

// A steady mechanical hum whose period divides the clip length, so it loops cleanly.
Buffer hum(float baseHz, float rumble, float seconds) {
    Buffer b(seconds);
    const float hz = std::round(baseHz * seconds) / seconds;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float w = 0.5f * std::sin(kTau * hz * t) + 0.25f * std::sin(kTau * hz * 2 * t) +
                        0.12f * std::sin(kTau * hz * 3 * t);
        b.s[i] = w * 0.35f + noise() * rumble;
    }
    return b;
}

Buffer make(std::string_view name) {
    if (name == "click") {
        Buffer b(0.06f);
        tone(b, 0, 0.06f, 1800, 0.5f, 60);
        return b;
    }
    if (name == "tick") {
        Buffer b(0.03f);
        tone(b, 0, 0.03f, 2600, 0.25f, 120);
        return b;
    }
    if (name == "success") {
        Buffer b(1.4f);
        const int notes[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            tone(b, static_cast<float>(i) * 0.16f, 0.9f, midi(notes[i]), 0.3f, 3);
        return b;
    }
    if (name == "fail") {
        Buffer b(1.3f);
        const int notes[3] = {67, 63, 58};
        for (int i = 0; i < 3; ++i)
            tone(b, static_cast<float>(i) * 0.3f, 0.7f, midi(notes[i]), 0.3f, 3, true);
        return b;
    }
    if (name == "horn") {
        Buffer b(0.7f);
        tone(b, 0, 0.7f, 392, 0.3f, 0.5f, true);
        tone(b, 0, 0.7f, 494, 0.25f, 0.5f, true);
        return b;
    }
    if (name == "music") return music(false);
    if (name == "menu_music") return music(true);
    if (name == "engine") return hum(55, 0.05f, 2);
    if (name == "roller") return hum(38, 0.12f, 2);
    if (name == "crush") {
        Buffer b(1.2f);
        for (size_t i = 0; i < b.s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            b.s[i] = noise() * 0.5f * std::exp(-t * 2.5f) * (0.6f + 0.4f * std::sin(kTau * 9 * t));
        }
        return b;
    }
    if (name == "pouring") {
        Buffer b(2);
        float lp = 0;
        for (size_t i = 0; i < b.s.size(); ++i) {
            lp += (noise() - lp) * 0.08f;
            b.s[i] = lp * 0.9f;
        }
        return b;
    }
    Buffer b(0.15f);
    tone(b, 0, 0.15f, 880, 0.25f, 20);
    return b;
}

}  // namespace

const std::vector<std::string_view>& knownClips() {
    static const std::vector<std::string_view> names = {"click",  "tick",  "success",    "fail",
                                                        "horn",   "music", "menu_music", "engine",
                                                        "roller", "crush", "pouring"};
    return names;
}

std::vector<int16_t> synthClip(std::string_view name) {
    noiseState = 1;  // the same clip every run
    const Buffer b = make(name);
    std::vector<int16_t> out(b.s.size());
    for (size_t i = 0; i < b.s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b.s[i], -1.0f, 1.0f) * 32000));
    return out;
}

}  // namespace rc
