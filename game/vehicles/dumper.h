#pragma once
// The dump truck's bed buttons (see lever_buttons.h): pressing raise or lower runs the
// tipping animation in that direction; releasing freezes the bed where it is. The component
// also stands for the truck itself: its object carries the driving controller.

#include "game/vehicles/lever_buttons.h"

namespace game {

class Dumper : public rc::Behaviour<Dumper, LeverButtons> {
public:
    static constexpr const char* kTypeName = "Dumper";
    static void describe(rc::TypeBuilder<Dumper>&) {}
};

}  // namespace game
