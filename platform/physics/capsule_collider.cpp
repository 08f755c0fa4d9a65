#include "platform/physics/capsule_collider.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

Vec3 CapsuleCollider::axis() const {
    switch (direction) {
        case 0:
            return {1, 0, 0};
        case 2:
            return {0, 0, 1};
        default:
            return {0, 1, 0};
    }
}

void CapsuleCollider::awake() {
    Collider::awake();
    if (direction < 0 || direction > 2) {
        log(LogLevel::Warning, fmt::format("CapsuleCollider on '{}'", object().path()),
            fmt::format("direction {} is not 0 (x), 1 (y) or 2 (z); using 1 (y)", direction));
        direction = 1;
    }
}

}  // namespace rc
