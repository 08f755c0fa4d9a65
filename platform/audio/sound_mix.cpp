/*
 * Stateless rules that turn places, speeds and impulses into gains, pans and playback rates.
 * spatialMix gives a distance gain and a pan, and panGains turns a pan into gains for the two
 * channels. The engine functions build on the revs from engineRevs, and the knock functions share
 * one logarithmic strength scale.
 */
#include "platform/audio/sound_mix.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {
constexpr float kHalfPi = 1.57079632679f;

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

/// Where a knock's impulse lies between the softest and the loudest, 0..1.
float knockStrength(float impulse) {
    // Equal ratios of impulse give equal steps: about 1342 N·s, the geometric mean of 60 and
    // 30000, gives 0.5.
    const float t = std::log(impulse / kThumpImpulse) / std::log(kThumpLoudest / kThumpImpulse);
    return std::clamp(finiteOr(t, 0), 0.0f, 1.0f);
}
}  // namespace

Listener listenerLooking(Vec3 eye, Vec3 forward, Vec3 up) {
    Listener l;
    l.position = eye;
    const Vec3 f = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0, 0, 1);
    Vec3 r = glm::cross(up, f);
    // The negated comparison also catches a NaN length.
    if (!(glm::length(r) > 1e-6f)) r = glm::cross(Vec3(0, 0, 1), f);  // looking straight up or down
    // Reached when forward lies along z and up is zero or parallel to it.
    if (!(glm::length(r) > 1e-6f)) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    l.rotation = glm::quat_cast(glm::mat3(r, u, f));
    return l;
}

SpatialMix spatialMix(const Listener& listener, Vec3 source) {
    // Undoing the listener's rotation puts the offset in its own axes, so offset.x is the distance
    // to the right.
    const Vec3 offset = glm::inverse(listener.rotation) * (source - listener.position);
    const float distance = glm::length(offset);
    SpatialMix mix;
    if (!std::isfinite(distance)) return {0, 0};
    // At 16 m the gain is 8 / 16 = 0.5. The fade starts at 120 m, so 135 m gives 8 / 135 times
    // 0.5, about 0.03.
    if (distance > kNearDistance) mix.gain = kNearDistance / distance;
    const float fadeFrom = 0.8f * kFarDistance;
    if (distance >= kFarDistance)
        mix.gain = 0;
    else if (distance > fadeFrom)
        mix.gain *= (kFarDistance - distance) / (kFarDistance - fadeFrom);
    // A sound at the listener's own place is centred; within a metre the pan grows in.
    if (distance > 1e-4f) mix.pan = kMaxPan * (offset.x / distance) * std::min(1.0f, distance);
    return mix;
}

StereoGains panGains(float pan) {
    const float p = std::clamp(finiteOr(pan, 0), -1.0f, 1.0f);
    StereoGains g;
    // Only the far side is lowered: at a pan of 0.8 the left gain is cos(72°), about 0.31.
    if (p > 0) g.left = std::cos(p * kHalfPi);
    if (p < 0) g.right = std::cos(-p * kHalfPi);
    return g;
}

float engineRevs(float speedKmh, float maxForwardKmh, float maxReverseKmh, float throttle) {
    const float speed = finiteOr(speedKmh, 0);
    const float top = speed >= 0 ? maxForwardKmh : maxReverseKmh;
    const float share = top > 0 ? std::min(1.0f, std::abs(speed) / top) : 0.0f;
    const float push = std::min(1.0f, std::abs(finiteOr(throttle, 0)));
    // Full throttle at a standstill gives 0.3 and top speed without throttle 0.8; both together
    // make 1.1, clamped to 1.
    return std::clamp(0.8f * share + 0.3f * push, 0.0f, 1.0f);
}

float enginePitch(float revs, float base) {
    return base * (1 + 1.1f * std::clamp(finiteOr(revs, 0), 0.0f, 1.0f));
}

float engineVolume(float revs) {
    return 0.5f + 0.5f * std::clamp(finiteOr(revs, 0), 0.0f, 1.0f);
}

float engineBasePitch(std::string_view kind) {
    struct Kind {
        std::string_view name;
        float pitch;
    };
    static constexpr Kind kinds[] = {
        {"crusher", 0.7f}, {"bulldozer", 0.75f}, {"excavator", 0.8f}, {"roller", 0.85f},
        {"mixer", 0.9f},   {"truck", 0.95f},     {"cleaner", 1.1f},   {"forklift", 1.3f},
    };
    for (const Kind& k : kinds)
        if (k.name == kind) return k.pitch;
    return 1;
}

float approach(float current, float target, float dt, float tau) {
    if (!(dt > 0)) return current;
    if (!(tau > 0)) return target;
    // The exponential makes steps combine exactly: two of dt / 2 land where one of dt does, and a
    // step of tau covers about 63% of the gap.
    return current + (target - current) * (1 - std::exp(-dt / tau));
}

float thumpVolume(float impulse, float speed) {
    // Written as negated comparisons so that NaN counts as below the threshold and gives silence.
    if (!(speed >= kThumpSpeed) || !(impulse >= kThumpImpulse)) return 0;
    return 0.15f + 0.85f * knockStrength(impulse);
}

float thumpPitch(float impulse) {
    return 1.2f - 0.5f * (impulse >= kThumpImpulse ? knockStrength(impulse) : 0.0f);
}

}  // namespace rc
