#pragma once
// A sphere-shaped collider centred on `center`.

#include "platform/physics/collider.h"

namespace rc {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void describe(TypeBuilder<SphereCollider>& t) {
        t.field("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    }

    /// Metres, before the object's scale.
    float radius() const { return radius_; }
    void setRadius(float radius) {
        if (radius == radius_) return;
        radius_ = radius;
        changed();
    }

private:
    float radius_ = 0.5f;
};

}  // namespace rc
