/*
 * Publishes the body's fields by plain member pointers, with no setters between, and leaves the
 * check of the mass to awake().
 */
#include "platform/physics/rigidbody.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("mass", &Rigidbody::mass)
        .field("velocity", &Rigidbody::velocity)
        .field("angularVelocity", &Rigidbody::angularVelocity);
}

Rigidbody* rigidbodyOn(const Object& object) {
    // A null lookup result stays null through the cast.
    return static_cast<Rigidbody*>(object.getComponent(Rigidbody::type()));
}

void Rigidbody::awake() {
    // Written as a negation so that NaN, which fails every comparison, is replaced too.
    if (!(mass > 0)) {
        log(LogLevel::Warning, fmt::format("Rigidbody on '{}'", object().path()),
            fmt::format("mass {:g} is not above 0; using 1", mass));
        mass = 1;
    }
}

}  // namespace rc
