/*
 * Eases the tool toward the marker chosen by the button flags, and leaves it alone while neither
 * flag is set.
 */
#include "game/vehicles/roller.h"

#include <algorithm>

namespace game {

void Roller::describe(rc::TypeBuilder<Roller>& t) {
    t.field("speed", &Roller::speed)
        .field("upPOS", &Roller::upPOS)
        .field("downPOS", &Roller::downPOS)
        .field("upFlag", &Roller::upFlag)
        .field("downFlag", &Roller::downFlag)
        .method("OnPressed_UP", &Roller::OnPressed_UP)
        .method("OnPressed_Down", &Roller::OnPressed_Down)
        .method("OnReleased_UP", &Roller::OnReleased_UP)
        .method("OnReleased_Down", &Roller::OnReleased_Down);
}

void Roller::start() {
    upFlag = false;
    downFlag = false;
}

void Roller::update() {
    // An unset marker gives null here, and the tool then stays put.
    rc::Object* target = downFlag ? downPOS.get() : upFlag ? upPOS.get() : nullptr;
    if (!target) return;
    // The clamp prevents overshooting the marker or backing away from it: at 0.1 a gap of 2
    // shrinks to 1.8, then 1.62.
    const float s = std::clamp(speed, 0.0f, 1.0f);
    rc::Transform& tool = transform();
    const rc::Vec3 p = tool.position();
    tool.setPosition(p + (target->transform().position() - p) * s);
}

}  // namespace game
