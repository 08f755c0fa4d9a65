#pragma once
// A sphere-shaped collider centred on `center`.

#include "platform/physics/collider.h"

namespace rc {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void describe(TypeBuilder<SphereCollider>& t) {
        t.field("radius", &SphereCollider::radius);
    }

    float radius = 0.5f;  ///< metres, before the object's scale
};

}  // namespace rc
