#pragma once
// The sounds the world makes by itself, found by the engine rather than called by scripts:
//  - each enabled VehicleSound is run every frame (engines, hydraulics, loads, pouring);
//  - the walker (the object tagged "Player", as the camera finds it) steps: a footstep
//    every stride it walks on the ground, alternating feet;
//  - solid bodies knock: each impact the physics world reports is a thump as loud as its
//    impulse (sound_mix.h), a pair heard at most every kPairRest seconds.
// A window with a sound device adds this system; headless runs and the autopilot go
// without it, so they do none of this work.
//
// Everything here runs on real time: while the time scale is 0 the world stands still and
// its voices hold (AudioSystem).

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace rc {

class AudioSystem;
class VehicleSound;

class WorldSounds : public EngineSystem {
public:
    explicit WorldSounds(Engine& engine);

    static constexpr float kStride = 0.85f;     ///< metres walked per footstep
    static constexpr float kTeleport = 2.0f;    ///< metres in one frame that are a placement
    static constexpr float kPairRest = 0.25f;   ///< seconds before a pair of bodies knocks again
    static constexpr int kThumpsPerSecond = 8;  ///< at most, however many things collide

    // From VehicleSound's lifecycle.
    void add(VehicleSound& vehicle);
    void remove(VehicleSound& vehicle);
    size_t vehicleCount() const { return vehicles_.size(); }

    void fixedStep(float dt) override;
    void update(float dt) override;
    void sceneUnloading() override;

private:
    void footsteps(AudioSystem& audio, float dt);

    Engine& engine_;
    std::vector<std::weak_ptr<Component>> vehicles_;
    // The walker.
    Vec3 lastFeet_{0, 0, 0};
    bool haveFeet_ = false;
    float walked_ = 0;  // metres since the last step
    bool leftFoot_ = false;
    // Knocks.
    std::map<std::pair<const void*, const void*>, double> lastKnock_;  // by collider pair
    double knockWindow_ = 0;  // real time the current second of knocks began
    int knocksInWindow_ = 0;
    uint32_t variation_ = 12345;  // our own sequence: the game's random numbers stay its own
};

}  // namespace rc
