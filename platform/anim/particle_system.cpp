/*
 * Simulates a set of particles: each step ages and moves the living ones, removes the expired,
 * then emits new ones while playing. Play() resets the clock and the emission remainder and fires
 * the burst. Stop() ends emission but lets living particles run out, whereas disabling the
 * component also clears them.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("color", &ParticleSystem::color)
        .field("direction", &ParticleSystem::direction)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Play() {
    // A call on an inactive or disabled component is dropped, not remembered for later.
    if (!isActiveAndEnabled()) return;
    state_->playing = true;
    state_->emitted = 0;
    state_->playTime = 0;
    if (burst > 0) emit(burst);
}

void ParticleSystem::Stop() {
    state_->playing = false;
}

void ParticleSystem::Clear() {
    state_->particles.clear();
}

void ParticleSystem::onEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::onDisable() {
    Stop();
    Clear();
}

void ParticleSystem::update() {
    advance(engine().time().deltaTime());
}

void ParticleSystem::advance(float dt) {
    State& s = *state_;
    if (dt <= 0) return;
    auto& ps = s.particles;
    const Vec3 fall{0, -gravity, 0};
    for (auto& p : ps) {
        p.age += dt;
        // Velocity is updated before position, so the new speed already counts in this step: from
        // rest, with gravity 10 and dt 0.1, the velocity becomes -1 and the particle drops 0.1.
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
        // Alpha fades linearly to half at mid-life. It follows the component's current color,
        // while the other channels stay as emitted. The floor on the lifetime avoids dividing by
        // zero.
        p.color.a = color.a * std::max(0.0f, 1.0f - p.age / std::max(p.lifetime, 1e-6f));
    }
    ps.erase(
        std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        ps.end());

    if (!s.playing) return;
    s.playTime += dt;
    // The step that reaches the duration emits nothing more.
    if (!looping && s.playTime >= duration) {
        s.playing = false;
        return;
    }
    s.emitted += std::max(emissionRate, 0.0f) * dt;
    // The fraction is carried over: a rate of 25 with dt 0.1 gives 2.5, so 2 are emitted now and
    // the kept 0.5 makes 3 next time.
    const int whole = static_cast<int>(s.emitted);
    s.emitted -= static_cast<float>(whole);
    emit(whole);
}

void ParticleSystem::emit(int count) {
    State& s = *state_;
    // Whatever exceeds the limit is dropped, not queued: with 95 of 100 alive, a burst of 20 emits
    // 5.
    const int room = std::max(maxParticles, 0) - static_cast<int>(s.particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    Random& rng = engine().random();
    const Transform& tf = transform();
    // A direction of almost no length cannot be normalized, so local up stands in for it.
    Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    axis = glm::normalize(tf.rotation() * axis);
    // Any vector not parallel to the axis gives the cone's two side directions.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 side = glm::normalize(glm::cross(axis, helper));
    const Vec3 up = glm::cross(side, axis);
    // The spread is measured from the axis, not across the cone: 30 allows a tilt of up to 30
    // degrees to any side.
    const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count; ++i) {
        const float tilt = rng.range(0.0f, cone);
        const float turn = rng.range(0.0f, glm::two_pi<float>());
        const Vec3 dir =
            axis * std::cos(tilt) + (side * std::cos(turn) + up * std::sin(turn)) * std::sin(tilt);
        Particle p;
        // The transform is read only at birth, so particles already emitted do not follow the
        // object when it moves.
        p.position = tf.position();
        p.velocity = dir * startSpeed;
        p.lifetime = std::max(lifetime, 0.0f);
        p.size = startSize;
        p.color = color;
        s.particles.push_back(p);
    }
}

}  // namespace rc
