#pragma once
// Where the overlapping pairs of a fixed step come from. A detection backend (Bullet's)
// implements it; the world asks it once per fixed step and dispatches after it returns, so
// no game code ever runs inside the backend.

#include <vector>

#include "platform/physics/collider_pair.h"

namespace rc {

class ContactBackend {
public:
    virtual ~ContactBackend() = default;
    /// Steps detection by `dt` scaled seconds.
    virtual void step(float /*dt*/) {}
    /// Appends every pair that overlaps (trigger) or touches (solid) after the step. Pairs
    /// may repeat and come in any order; the world filters and sorts them. The pointers
    /// must be colliders the backend saw alive in this step.
    virtual void collectPairs(std::vector<ColliderPair>& out) = 0;
};

}  // namespace rc
