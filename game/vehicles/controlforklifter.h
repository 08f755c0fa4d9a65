#pragma once
// A forklift's sliding fork, moved up and down between its height limits while a button is
// held (see fork_slide.h).

#include "game/vehicles/fork_slide.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace game {

class controlforklifter : public rc::Behaviour<controlforklifter> {
public:
    static constexpr const char* kTypeName = "controlforklifter";
    static void describe(rc::TypeBuilder<controlforklifter>& t) {
        t.field("up", &controlforklifter::up)
            .field("down", &controlforklifter::down)
            .field("movementSpeed", &controlforklifter::movementSpeed)
            .method("pointerdown_liftup", &controlforklifter::pointerdown_liftup)
            .method("pointerup_liftup", &controlforklifter::pointerup_liftup)
            .method("pointerdown_liftdown", &controlforklifter::pointerdown_liftdown)
            .method("pointerup_liftdown", &controlforklifter::pointerup_liftdown);
    }

    bool up = false;           ///< the raise button is held
    bool down = false;         ///< the lower button is held
    float movementSpeed = 1;   ///< world units per second

    void pointerdown_liftup() { up = true; }
    void pointerup_liftup() { up = false; }
    void pointerdown_liftdown() { down = true; }
    void pointerup_liftdown() { down = false; }

    void update() override {
        slideFork(transform(), up, down, movementSpeed, engine().time().deltaTime());
    }
};

}  // namespace game
