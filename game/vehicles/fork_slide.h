#pragma once
// The sliding fork shared by the forklift's two fork scripts (lifting, controlforklifter):
// while a button is held the fork moves along the world vertical at `movementSpeed`,
// between the heights (its local y, in the parent's units) 0.638 and -0.35. The limit is
// tested before each step, so the fork may end up one step past it and then stops.

#include "platform/core/component.h"
#include "platform/core/engine.h"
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

/// The fork's buttons and its motion each frame.
class ForkSlider : public rc::Behaviour<ForkSlider> {
public:
    static constexpr const char* kTypeName = "ForkSlider";
    static void describe(rc::TypeBuilder<ForkSlider>& t) {
        t.field("up", &ForkSlider::up)
            .field("down", &ForkSlider::down)
            .field("movementSpeed", &ForkSlider::movementSpeed)
            .method("pointerdown_liftup", &ForkSlider::pointerdown_liftup)
            .method("pointerup_liftup", &ForkSlider::pointerup_liftup)
            .method("pointerdown_liftdown", &ForkSlider::pointerdown_liftdown)
            .method("pointerup_liftdown", &ForkSlider::pointerup_liftdown);
    }

    bool up = false;          ///< the raise button is held
    bool down = false;        ///< the lower button is held
    float movementSpeed = 1;  ///< world units per second

    void pointerdown_liftup() { up = true; }
    void pointerup_liftup() { up = false; }
    void pointerdown_liftdown() { down = true; }
    void pointerup_liftdown() { down = false; }

    void update() override {
        slideFork(transform(), up, down, movementSpeed, engine().time().deltaTime());
    }
};

}  // namespace game
