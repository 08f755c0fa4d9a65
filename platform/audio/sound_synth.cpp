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

// White noise from our own sequence; each clip starts it afresh, so clips are the same on
// every run and on any thread.
struct Noise {
    uint32_t state = 1;
    float operator()() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 9) & 0x7fff) / 16383.5f - 1;
    }
};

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
    Noise noise;
    const float hz = std::round(baseHz * seconds) / seconds;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float w = 0.5f * std::sin(kTau * hz * t) + 0.25f * std::sin(kTau * hz * 2 * t) +
                        0.12f * std::sin(kTau * hz * 3 * t);
        b.s[i] = w * 0.35f + noise() * rumble;
    }
    return b;
}

// ---- helpers of the machines' sounds -------------------------------------------------------

/// Scales the clip so its loudest sample is `peak`.
void normalise(Buffer& b, float peak) {
    float most = 0;
    for (float v : b.s) most = std::max(most, std::abs(v));
    if (most > 0)
        for (float& v : b.s) v *= peak / most;
}

/// Makes a clip that was synthesised `tail` seconds too long loop without a seam: the tail
/// is faded into the beginning and cut off.
void closeLoop(Buffer& b, float tail) {
    const size_t n = static_cast<size_t>(tail * kSampleRate);
    const size_t length = b.s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(n);
        b.s[i] = b.s[i] * w + b.s[length + i] * (1 - w);
    }
    b.s.resize(length);
}

/// A burst of low-passed noise (`smooth` 0..1: 1 is bright) decaying from `t0`.
void grain(Buffer& b, Noise& noise, float t0, float seconds, float gain, float smooth,
           float decay) {
    const size_t from = b.at(t0), to = b.at(t0 + seconds);
    float lp = 0;
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / kSampleRate;
        lp += (noise() - lp) * smooth;
        b.s[i] += lp * gain * std::min(1.0f, t * 400) * std::exp(-t * decay);
    }
}

/// A dull knock: a sine falling from `hz` to two thirds of it as it decays.
void thud(Buffer& b, float t0, float seconds, float hz, float gain, float decay) {
    const size_t from = b.at(t0), to = b.at(t0 + seconds);
    float phase = 0;
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / kSampleRate;
        const float f = hz * (0.67f + 0.33f * std::exp(-t * 25));
        phase += kTau * f / kSampleRate;
        b.s[i] += std::sin(phase) * gain * std::min(1.0f, t * 800) * std::exp(-t * decay);
    }
}

/// Rocks tumbling: `count` knocks and rattles spread over `seconds`, thickest at first.
void rubble(Buffer& b, Noise& noise, float t0, float seconds, int count, float gain) {
    for (int k = 0; k < count; ++k) {
        const float u = 0.5f + 0.5f * noise();
        const float at = t0 + seconds * std::pow(u, 1.6f);
        const float size = 0.5f + 0.5f * (0.5f + 0.5f * noise());
        thud(b, at, 0.12f, 90 + 160 * (1 - size), gain * size, 30);
        grain(b, noise, at, 0.05f, gain * 0.8f * size, 0.35f, 60);
    }
}

// A diesel at idle: a low firing note rich in harmonics, chugging once a cycle, with the
// rasp of its combustion. Pitched up by the mixer as the engine works.
Buffer diesel() {
    const float seconds = 2, tail = 0.05f;
    Buffer b(seconds);
    b.s.resize(b.s.size() + static_cast<size_t>(tail * kSampleRate));
    Noise noise;
    const float hz = 36;  // 72 cycles in the loop
    float lp = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float w = 0;
        for (int k = 1; k <= 12; ++k)
            w += std::sin(kTau * hz * static_cast<float>(k) * t + 0.7f * static_cast<float>(k)) /
                 std::pow(static_cast<float>(k), 0.8f);
        const float cycle = 0.5f + 0.5f * std::cos(kTau * hz * t);
        const float chug = 0.6f + 0.4f * cycle * cycle * cycle;
        lp += (noise() - lp) * 0.2f;
        b.s[i] = w * chug * 0.25f + lp * chug * 0.6f;
    }
    closeLoop(b, tail);
    normalise(b, 0.55f);
    return b;
}

// A hydraulic pump under load: a whine with a slow waver and the hiss of the oil.
Buffer hydraulic() {
    const float seconds = 1.5f, tail = 0.05f;
    Buffer b(seconds);
    b.s.resize(b.s.size() + static_cast<size_t>(tail * kSampleRate));
    Noise noise;
    float lp = 0, lp2 = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float waver = 0.8f * std::sin(kTau * 4 * t);  // 6 wavers in the loop
        const float w = 0.5f * std::sin(kTau * 420 * t + waver) +
                        0.3f * std::sin(kTau * 630 * t + 1.5f * waver) +
                        0.15f * std::sin(kTau * 1260 * t);
        lp += (noise() - lp) * 0.3f;
        lp2 += (lp - lp2) * 0.3f;
        b.s[i] = w * (0.8f + 0.2f * std::sin(kTau * 4 * t)) + (lp - lp2) * 1.2f;
    }
    closeLoop(b, tail);
    normalise(b, 0.45f);
    return b;
}

// A steel bucket biting into a load: a clank of inharmonic partials over a gravel scrape.
Buffer bucket() {
    Buffer b(0.6f);
    Noise noise;
    const float partials[4][3] = {
        {310, 0.35f, 9}, {845, 0.25f, 14}, {1390, 0.15f, 20}, {2210, 0.08f, 28}};
    for (const auto& p : partials) tone(b, 0, 0.6f, p[0], p[1], p[2]);
    rubble(b, noise, 0.02f, 0.3f, 10, 0.25f);
    normalise(b, 0.6f);
    return b;
}

// A load let go: rocks falling and tumbling onto a bed or the ground.
Buffer dump() {
    Buffer b(1.4f);
    Noise noise;
    rubble(b, noise, 0, 1.1f, 30, 0.35f);
    grain(b, noise, 0, 1.4f, 0.35f, 0.05f, 2.5f);  // the rumble under it
    normalise(b, 0.6f);
    return b;
}

// A tipped bed's load sliding out: gravel rushing, swelling and dying away, with stones.
Buffer tipping() {
    Buffer b(1.8f);
    Noise noise;
    float lp = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        lp += (noise() - lp) * 0.15f;
        const float env = std::min(1.0f, t / 0.4f) * std::min(1.0f, (1.8f - t) / 0.9f);
        b.s[i] = lp * env * 0.8f;
    }
    rubble(b, noise, 0.1f, 1.5f, 40, 0.2f);
    normalise(b, 0.6f);
    return b;
}

// Something heavy knocking against something solid.
Buffer knock() {
    Buffer b(0.4f);
    Noise noise;
    thud(b, 0, 0.4f, 65, 0.7f, 10);
    grain(b, noise, 0, 0.03f, 0.4f, 0.4f, 90);
    normalise(b, 0.7f);
    return b;
}

// A boot on gravel: a short crunch over a soft thud.
Buffer footstep() {
    Buffer b(0.16f);
    Noise noise;
    float lo = 0, hi = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float n = noise();
        hi += (n - hi) * 0.5f;
        lo += (n - lo) * 0.05f;
        b.s[i] = (hi - lo) * std::min(1.0f, t * 300) * std::exp(-t * 30);
    }
    thud(b, 0, 0.16f, 120, 0.2f, 40);
    normalise(b, 0.5f);
    return b;
}

// ---- the table -------------------------------------------------------------------------

struct ClipMaker {
    std::string_view name;
    float seconds;
    Buffer (*make)();
};

// First the splash and the menu's sounds, then the mission's, then the machines'.
const ClipMaker kClips[] = {
    {"click", 0.06f,
     [] {
         Buffer b(0.06f);
         tone(b, 0, 0.06f, 1800, 0.5f, 60);
         return b;
     }},
    {"menu_music", 8, [] { return music(true); }},
    {"horn", 0.7f,
     [] {
         Buffer b(0.7f);
         tone(b, 0, 0.7f, 392, 0.3f, 0.5f, true);
         tone(b, 0, 0.7f, 494, 0.25f, 0.5f, true);
         return b;
     }},
    {"tick", 0.03f,
     [] {
         Buffer b(0.03f);
         tone(b, 0, 0.03f, 2600, 0.25f, 120);
         return b;
     }},
    {"music", 8, [] { return music(false); }},
    {"success", 1.4f,
     [] {
         Buffer b(1.4f);
         const int notes[4] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i)
             tone(b, static_cast<float>(i) * 0.16f, 0.9f, midi(notes[i]), 0.3f, 3);
         return b;
     }},
    {"fail", 1.3f,
     [] {
         Buffer b(1.3f);
         const int notes[3] = {67, 63, 58};
         for (int i = 0; i < 3; ++i)
             tone(b, static_cast<float>(i) * 0.3f, 0.7f, midi(notes[i]), 0.3f, 3, true);
         return b;
     }},
    {"engine", 2, diesel},
    {"hydraulic", 1.5f, hydraulic},
    {"footstep", 0.16f, footstep},
    {"thump", 0.4f, knock},
    {"bucket", 0.6f, bucket},
    {"dump", 1.4f, dump},
    {"tipping", 1.8f, tipping},
    {"roller", 2, [] { return hum(38, 0.12f, 2); }},
    {"crush", 1.2f,
     [] {
         Buffer b(1.2f);
         Noise noise;
         for (size_t i = 0; i < b.s.size(); ++i) {
             const float t = static_cast<float>(i) / kSampleRate;
             b.s[i] = noise() * 0.5f * std::exp(-t * 2.5f) * (0.6f + 0.4f * std::sin(kTau * 9 * t));
         }
         return b;
     }},
    {"pouring", 2,
     [] {
         const float tail = 0.05f;
         Buffer b(2);
         b.s.resize(b.s.size() + static_cast<size_t>(tail * kSampleRate));
         Noise noise;
         float lp = 0;
         for (size_t i = 0; i < b.s.size(); ++i) {
             lp += (noise() - lp) * 0.08f;
             b.s[i] = lp * 0.9f;
         }
         closeLoop(b, tail);
         return b;
     }},
};

constexpr float kBeepSeconds = 0.15f;

Buffer beep() {
    Buffer b(kBeepSeconds);
    tone(b, 0, kBeepSeconds, 880, 0.25f, 20);
    return b;
}

const ClipMaker* maker(std::string_view name) {
    for (const ClipMaker& m : kClips)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

const std::vector<std::string_view>& knownClips() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const ClipMaker& m : kClips) out.push_back(m.name);
        return out;
    }();
    return names;
}

float clipSeconds(std::string_view name) {
    const ClipMaker* m = maker(name);
    // The buffer holds whole samples, as the made clip does.
    const float seconds = m ? m->seconds : kBeepSeconds;
    return static_cast<float>(static_cast<size_t>(seconds * kSampleRate)) / kSampleRate;
}

std::vector<int16_t> synthClip(std::string_view name) {
    const ClipMaker* m = maker(name);
    const Buffer b = m ? m->make() : beep();
    std::vector<int16_t> out(b.s.size());
    for (size_t i = 0; i < b.s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b.s[i], -1.0f, 1.0f) * 32000));
    return out;
}

}  // namespace rc
