#pragma once
// A CPU particle emitter; the client draws its particles as camera-facing billboards.
//
// Particles live in world space and age in scaled time (a paused game freezes them). With
// playOnAwake the system starts emitting each time it becomes enabled on an active object;
// deactivating the object stops it and clears its particles. Stop() only ends emission: the
// particles already out live their lifetime.

#include <span>
#include <vector>

#include "platform/anim/fresh.h"
#include "platform/core/component.h"

namespace rc {

struct Particle {
    Vec3 position{0, 0, 0};  ///< world, metres
    Vec3 velocity{0, 0, 0};  ///< world, m/s
    float age = 0;           ///< seconds since emission
    float lifetime = 1;      ///< seconds
    float size = 0.2f;       ///< billboard edge, metres
    Color color;
};

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static void describe(TypeBuilder<ParticleSystem>& t);

    bool playOnAwake = true;  ///< emits when it becomes enabled on an active object
    bool looping = true;      ///< false: emission ends after `duration`
    float duration = 5;       ///< seconds of emission per Play() when not looping
    float emissionRate = 10;  ///< particles per second
    int burst = 0;            ///< particles emitted at once by Play()
    float lifetime = 1;       ///< seconds
    float startSpeed = 1;     ///< m/s
    float startSize = 0.2f;   ///< metres
    Color color;              ///< start colour; alpha fades to 0 over the lifetime
    Vec3 direction{0, 1, 0};  ///< emission axis in the object's local frame
    float spread = 25;        ///< half-angle of the emission cone, degrees
    float gravity = 0;        ///< downward acceleration, m/s²
    int maxParticles = 500;   ///< emission waits while this many are alive

    void Play();
    /// Ends emission; live particles run out.
    void Stop();
    /// Removes every live particle.
    void Clear();
    bool isPlaying() const { return state_->playing; }
    /// Playing, or particles still alive.
    bool isAlive() const { return state_->playing || !state_->particles.empty(); }
    std::span<const Particle> particles() const { return state_->particles; }

    /// Ages, moves and emits for `dt` scaled seconds (what update() does each frame).
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void emit(int count);

    struct State {
        bool playing = false;
        float emitted = 0;  // fractional particles carried to the next frame
        float playTime = 0;
        std::vector<Particle> particles;
    };
    Fresh<State> state_;
};

}  // namespace rc
