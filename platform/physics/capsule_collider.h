#pragma once
// A capsule-shaped collider: a cylinder with half-sphere ends along one local axis.

#include "platform/physics/collider.h"

namespace rc {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f;  ///< metres
    float height = 2;     ///< metres, end to end including the caps
    int direction = 1;    ///< axis of the capsule: 0 = x, 1 = y, 2 = z

    /// The capsule's axis as a local unit vector (y when `direction` is out of range).
    Vec3 axis() const;
    /// Reports a direction outside 0..2 (and a bad layer) with the object's path; uses y.
    void awake() override;
};

}  // namespace rc
