#pragma once
// A capsule-shaped collider: a cylinder with half-sphere ends along one local axis.

#include "platform/physics/collider.h"

namespace rc {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void describe(TypeBuilder<CapsuleCollider>& t);

    /// Metres.
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Metres, end to end including the caps.
    float height() const { return height_; }
    void setHeight(float height);
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int direction);

    /// The capsule's axis as a local unit vector (y when `direction` is out of range).
    Vec3 axis() const;
    /// Reports a direction outside 0..2 (and a bad layer) with the object's path; uses y.
    void awake() override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace rc
