#pragma once
// A forklift's sliding fork, moved up and down between its height limits while a button is
// held (see fork_slide.h).

#include "game/vehicles/fork_slide.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace game {

class lifting : public rc::Behaviour<lifting> {
public:
    static constexpr const char* kTypeName = "lifting";
    static void describe(rc::TypeBuilder<lifting>& t) {
        t.field("up", &lifting::up)
            .field("down", &lifting::down)
            .field("movementSpeed", &lifting::movementSpeed)
            .method("pointerdown_liftup", &lifting::pointerdown_liftup)
            .method("pointerup_liftup", &lifting::pointerup_liftup)
            .method("pointerdown_liftdown", &lifting::pointerdown_liftdown)
            .method("pointerup_liftdown", &lifting::pointerup_liftdown);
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
