#pragma once
// The bulldozer's blade buttons (see lever_buttons.h): pressing raise or lower runs the
// blade animation in that direction; releasing freezes the blade where it is. The blade's
// collider is the object named "Hook".

#include "game/vehicles/lever_buttons.h"

namespace game {

class Bulldozer : public rc::Behaviour<Bulldozer, LeverButtons> {
public:
    static constexpr const char* kTypeName = "Bulldozer";
    static void describe(rc::TypeBuilder<Bulldozer>&) {}
};

}  // namespace game
