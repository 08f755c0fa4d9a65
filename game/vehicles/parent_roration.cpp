#include "game/vehicles/parent_roration.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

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
    rc::Object* base = parent.get();
    if (!base) return;
    rc::Transform& t = base->transform();
    // The arm rests at 0 most of the time and update() writes it twice a frame; a write of
    // the angle written last, to a rotation that still reads as it was written, would
    // change nothing (and costs a sine and a cosine per axis).
    if (wrote_ && std::bit_cast<uint32_t>(wroteAngle_) == std::bit_cast<uint32_t>(angle) &&
        t.localRotation() == wroteRotation_ && t.localEulerAngles() == wroteEuler_)
        return;
    t.setLocalEulerAngles({0, angle, 0});
    wrote_ = true;
    wroteAngle_ = angle;
    wroteRotation_ = t.localRotation();
    wroteEuler_ = t.localEulerAngles();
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
