#pragma once
// Where the overlapping pairs of a fixed step come from. A detection backend (Bullet's)
// implements it; the world asks it once per fixed step and dispatches after it returns, so
// no game code ever runs inside the backend.

#include <vector>

#include "platform/physics/collider_pair.h"

namespace rc {

class Collider;

class ContactBackend {
public:
    virtual ~ContactBackend() = default;
    /// Steps detection by `dt` scaled seconds.
    virtual void step(float /*dt*/) {}
    /// Appends every pair that overlaps (trigger) or touches (solid) after the step. Pairs
    /// may repeat and come in any order; the world filters and sorts them. The pointers
    /// must be colliders the backend saw alive in this step.
    virtual void collectPairs(std::vector<ColliderPair>& out) = 0;

    /// A collider started taking part (enabled, its object activated).
    virtual void colliderJoined(Collider& /*collider*/) {}
    /// A collider stopped taking part or is being destroyed; forget every pointer to it.
    virtual void colliderLeft(Collider& /*collider*/) {}
    /// The scene is being discarded: drop everything.
    virtual void sceneUnloading() {}
    /// True when the backend moves rigid bodies itself (driving and walking controllers
    /// then hand it their inputs instead of moving the object).
    virtual bool movesBodies() const { return false; }
};

}  // namespace rc
