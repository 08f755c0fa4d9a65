#pragma once
// A body the physics moves. The colliders on its object and on its descendants (down to
// the next rigid body) belong to it: they move with it, never pair with each other, and
// its object hears their contacts too.
//
// For now this is data the scripts set (a kinematic body is held still); the dynamics
// backend reads and writes it.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/made_counter.h"

namespace rc {

class Object;

class Rigidbody : public Behaviour<Rigidbody> {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    static void describe(TypeBuilder<Rigidbody>& t);

    bool isKinematic = false;       ///< held where scripts put it; physics does not move it
    bool useGravity = true;         ///< falls under gravity when not kinematic
    float mass = 1;                 ///< kilograms, > 0
    Vec3 velocity{0, 0, 0};         ///< metres per second, world space
    Vec3 angularVelocity{0, 0, 0};  ///< radians per second, world space

    /// Reports a mass that is not above 0 with the object's path and uses 1 kg.
    void awake() override;

    /// How many rigid bodies this process has made: when it grows, a collider may have
    /// gained a body without its own pose changing.
    static uint64_t madeCount() { return MadeCounter<Rigidbody>::made(); }

private:
    [[no_unique_address]] MadeCounter<Rigidbody> counted_;
};

/// The rigid body on `object` itself, or nullptr. Looked up through the reflection table
/// rather than dynamic_cast: contact dispatch asks this for every report.
Rigidbody* rigidbodyOn(const Object& object);

}  // namespace rc
