/*
 * Holds a capsule's radius, height and axis, and tells the physics when one of them takes a new
 * value. Each setter drops an equal value and otherwise goes through Collider::changed, so writing
 * the same size every frame costs the physics nothing.
 */
#include "platform/physics/capsule_collider.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .field("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .field("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

void CapsuleCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    changed();
}

void CapsuleCollider::setHeight(float height) {
    if (height == height_) return;
    height_ = height;
    changed();
}

void CapsuleCollider::setDirection(int direction) {
    if (direction == direction_) return;
    direction_ = direction;
    changed();
}

Vec3 CapsuleCollider::axis() const {
    switch (direction_) {
        case 0:
            return {1, 0, 0};
        case 2:
            return {0, 0, 1};
        default:
            return {0, 1, 0};
    }
}

// axis() already falls back to y for a bad direction; storing 1 makes the field agree with it. A
// direction of 5 is reported with the object's path, then becomes 1.
void CapsuleCollider::awake() {
    Collider::awake();
    if (direction_ < 0 || direction_ > 2) {
        log(LogLevel::Warning, fmt::format("CapsuleCollider on '{}'", object().path()),
            fmt::format("direction {} is not 0 (x), 1 (y) or 2 (z); using 1 (y)", direction_));
        setDirection(1);
    }
}

}  // namespace rc
