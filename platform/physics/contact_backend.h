#pragma once
// Where the overlapping pairs of a fixed step come from. A detection backend (Bullet's)
// implements it; the world asks it once per fixed step and dispatches after it returns, so
// no game code ever runs inside the backend.

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider_pair.h"

namespace rc {

class Collider;

/// A solid contact that struck in a step: two bodies met (or met again) and the solver
/// pushed them apart. Sounds use it; the game's contact reports never depend on it. The
/// colliders are good only during the step that reported them.
struct Impact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Vec3 point{0, 0, 0};  ///< world position of the blow
    float impulse = 0;    ///< N·s the solver spent parting the bodies
    float speed = 0;      ///< m/s of closing speed the blow took away (impulse / reduced mass)
};

class ContactBackend {
public:
    virtual ~ContactBackend() = default;
    /// Steps detection by `dt` scaled seconds.
    virtual void step(float /*dt*/) {}
    /// Appends every pair that overlaps (trigger) or touches (solid) after the step. Pairs
    /// may repeat and come in any order; the world filters and sorts them. The pointers
    /// must be colliders the backend saw alive in this step.
    virtual void collectPairs(std::vector<ColliderPair>& out) = 0;
    /// True when collectPairs would now append exactly what it appended the last time it
    /// was called, in the same order (nothing the pairs come from changed since); the world
    /// then keeps what it has. False whenever the backend cannot tell.
    virtual bool pairsUnchanged() { return false; }
    /// Appends the impacts of the step just taken: solid contacts made since the step
    /// before that the solver pushed on. Asked only when someone listens (sounds).
    virtual void collectImpacts(std::vector<Impact>& /*out*/) {}

    /// A collider started taking part (enabled, its object activated).
    virtual void colliderJoined(Collider& /*collider*/) {}
    /// A field of a taking-part collider's shape changed (size, center, trigger, layer...).
    virtual void colliderChanged(Collider& /*collider*/) {}
    /// A collider stopped taking part or is being destroyed; forget every pointer to it.
    virtual void colliderLeft(Collider& /*collider*/) {}
    /// The scene is being discarded: drop everything.
    virtual void sceneUnloading() {}
    /// True when the backend moves rigid bodies itself (driving and walking controllers
    /// then hand it their inputs instead of moving the object).
    virtual bool movesBodies() const { return false; }
};

}  // namespace rc
