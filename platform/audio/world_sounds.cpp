/*
 * Plays sounds for what the running scene does: update() runs vehicles and footsteps once a frame,
 * fixedStep() handles knocks once a physics step. Footsteps come from comparing the walker's feet
 * with where they were last frame, so lastFeet_ and haveFeet_ must be kept current. Knocks pass a
 * volume test, a budget per second and a rest per pair before they sound. Without an AudioSystem
 * neither path does anything.
 */
#include "platform/audio/world_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_mix.h"
#include "platform/audio/vehicle_sound.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/walker_controller.h"

namespace rc {

namespace {
constexpr float kStepGain = 0.6f;
constexpr float kForgetKnock = 2;  // s after which a pair's last knock is forgotten
}  // namespace

WorldSounds::WorldSounds(Engine& engine) : engine_(engine) {
    // The physics world must already be in the engine here, since reports are requested just this
    // once.
    if (auto* world = engine.findSystem<PhysicsWorld>()) world->setImpactReports(true);
}

void WorldSounds::add(VehicleSound& vehicle) {
    // Taking it out first keeps a vehicle listed once, so a second add cannot tick it twice a
    // frame.
    remove(vehicle);
    vehicles_.push_back(vehicle.weak_from_this());
}

void WorldSounds::remove(VehicleSound& vehicle) {
    const auto it = std::find_if(vehicles_.begin(), vehicles_.end(),
                                 [&](const auto& w) { return w.lock().get() == &vehicle; });
    if (it == vehicles_.end()) return;
    vehicles_.erase(it);
    if (auto* audio = engine_.findSystem<AudioSystem>()) vehicle.silence(*audio);
}

void WorldSounds::update(float /*scaledDt*/) {
    AudioSystem* audio = engine_.findSystem<AudioSystem>();
    if (!audio) return;
    const float dt = engine_.time().unscaledDeltaTime();
    // The world stands still while time does; its voices hold where they are.
    if (engine_.time().timeScale() == 0) return;
    std::erase_if(vehicles_, [](const auto& w) { return w.expired(); });
    // Walking by index with the size read again each time allows for a tick that changes the list,
    // and the lock keeps the component alive through its own tick.
    for (size_t i = 0; i < vehicles_.size(); ++i)
        if (auto v = vehicles_[i].lock()) static_cast<VehicleSound&>(*v).tick(*audio, dt);
    footsteps(*audio, dt);
}

void WorldSounds::footsteps(AudioSystem& audio, float /*dt*/) {
    Object* walker = engine_.findWithTag("Player");
    WalkerController* w = walker ? walker->getComponent<WalkerController>() : nullptr;
    if (!w || !w->isActiveAndEnabled()) {
        // Forgetting the feet stops the gap to wherever the walker reappears from counting as
        // walking.
        haveFeet_ = false;
        return;
    }
    const Vec3 feet = walker->transform().position() - Vec3(0, w->height / 2, 0);
    Vec3 moved = feet - lastFeet_;
    moved.y = 0;
    const float distance = glm::length(moved);
    // Failing this means standing, which lifts walked_ to at least 0.51 m, so 0.34 m of walking
    // brings the next step.
    const bool walking = w->canControl && w->grounded && std::abs(w->forwardInput) > 0.05f;
    if (!haveFeet_ || distance > kTeleport) {
        walked_ = 0;  // placed, not walked
    } else if (walking) {
        walked_ += distance;
        if (walked_ >= kStride) {
            // The overshoot carries over: at 0.90 m, 0.05 m already counts toward the next step.
            walked_ -= kStride;
            variation_ = variation_ * 1664525u + 1013904223u;
            // One byte of the sequence gives -0.5 to 0.5, so the pitch runs from 0.91 to 0.97 on
            // the left foot and 1.01 to 1.07 on the right.
            const float jitter = static_cast<float>((variation_ >> 16) & 0xff) / 255.0f - 0.5f;
            leftFoot_ = !leftFoot_;
            audio.playAt("footstep", feet, kStepGain, (leftFoot_ ? 0.94f : 1.04f) + 0.06f * jitter);
        }
    } else {
        // Standing: the first step after starting off comes after a short way.
        walked_ = std::max(walked_, 0.6f * kStride);
    }
    lastFeet_ = feet;
    haveFeet_ = true;
}

void WorldSounds::fixedStep(float /*dt*/) {
    auto* world = engine_.findSystem<PhysicsWorld>();
    AudioSystem* audio = engine_.findSystem<AudioSystem>();
    if (!world || !audio || world->impacts().empty()) return;
    const double now = engine_.time().unscaledTimePrecise();
    if (now - knockWindow_ >= 1) knockWindow_ = now, knocksInWindow_ = 0;
    // This keeps the map small, and being longer than kPairRest it cannot let a pair sound early.
    std::erase_if(lastKnock_, [&](const auto& k) { return now - k.second > kForgetKnock; });
    for (const Impact& impact : world->impacts()) {
        const float volume = thumpVolume(impact.impulse, impact.speed);
        if (volume <= 0 || knocksInWindow_ >= kThumpsPerSecond) continue;
        // The pair's key by value: minmax of converted pointers would refer to temporaries.
        const void* a = impact.a;
        const void* b = impact.b;
        // Ordering the two addresses gives (a, b) and (b, a) the same key.
        const std::pair<const void*, const void*> key = std::minmax(a, b);
        auto it = lastKnock_.find(key);
        // A skipped knock leaves the stored time alone, so a pair that keeps rattling still sounds
        // every kPairRest instead of falling silent.
        if (it != lastKnock_.end() && now - it->second < kPairRest) continue;
        lastKnock_[key] = now;
        ++knocksInWindow_;
        audio->playAt("thump", impact.point, volume, thumpPitch(impact.impulse));
    }
}

// Pairs are keyed by address, which a collider of the next scene may reuse.
void WorldSounds::sceneUnloading() {
    vehicles_.clear();
    lastKnock_.clear();
    haveFeet_ = false;
}

}  // namespace rc
