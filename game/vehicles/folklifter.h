#pragma once
// The forklift's animated mast (see lever_buttons.h): pressing raise or lower runs the lift
// animation in that direction; releasing freezes the mast where it is.

#include "game/vehicles/lever_buttons.h"

namespace game {

class folklifter : public rc::Behaviour<folklifter, LeverButtons> {
public:
    static constexpr const char* kTypeName = "folklifter";
    static void describe(rc::TypeBuilder<folklifter>&) {}
};

}  // namespace game
