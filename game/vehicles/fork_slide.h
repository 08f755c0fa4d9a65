#pragma once
// The sliding fork shared by the forklift's two fork scripts: while a button is held the
// fork moves along the world vertical at `movementSpeed`, between the heights (its local y,
// in the parent's units) 0.638 and -0.35. The limit is tested before each step, so the fork
// may end up one step past it and then stops.

#include "platform/core/transform.h"

namespace game {

inline constexpr float kForkTop = 0.638f;
inline constexpr float kForkBottom = -0.35f;

/// One frame of fork motion of `dt` scaled seconds.
inline void slideFork(rc::Transform& fork, bool up, bool down, float movementSpeed, float dt) {
    if (up && fork.localPosition().y <= kForkTop)
        fork.setPosition(fork.position() + rc::Vec3(0, 1, 0) * movementSpeed * dt);
    if (down && fork.localPosition().y >= kForkBottom)
        fork.setPosition(fork.position() + rc::Vec3(0, -1, 0) * movementSpeed * dt);
}

}  // namespace game
