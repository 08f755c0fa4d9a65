#include "game/vehicles/parent_roration.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace game {

void parentRoration::describe(rc::TypeBuilder<parentRoration>& t) {
    t.field("parent", &parentRoration::parent)
        .field("speed", &parentRoration::speed)
        .field("angle", &parentRoration::angle)
        .field("rightFlag", &parentRoration::rightFlag)
        .field("leftFlag", &parentRoration::leftFlag)
        .method("RightTurn_Pressed", &parentRoration::RightTurn_Pressed)
        .method("RightTurn_Released", &parentRoration::RightTurn_Released)
        .method("LeftTurn_Pressed", &parentRoration::LeftTurn_Pressed)
        .method("LeftTurn_Released", &parentRoration::LeftTurn_Released);
}

void parentRoration::start() {
    angle = 0;
}

void parentRoration::apply() {
    if (rc::Object* base = parent.get()) base->transform().setLocalEulerAngles({0, angle, 0});
}

void parentRoration::update() {
    // A negative rate would drive the arm past its stops and round the base; it stands still.
    const float step = 5.0f * std::max(speed, 0.0f) * engine().time().deltaTime();

    if (rightFlag) {
        if (angle <= kLimit) {
            angle = std::min(angle + step, kLimit);
            apply();
        }
    } else if (angle >= 0) {
        angle -= step;
        if (angle <= 0) angle = 0;
        apply();
    }

    if (leftFlag) {
        if (angle >= -kLimit) {
            angle = std::max(angle - step, -kLimit);
            apply();
        }
    } else if (angle <= 0) {
        angle += step;
        if (angle >= 0) angle = 0;
        apply();
    }
}

}  // namespace game
