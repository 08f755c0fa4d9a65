#pragma once
// A box-shaped collider centred on `center`.

#include "platform/physics/collider.h"

namespace rc {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void describe(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size); }

    Vec3 size{1, 1, 1};  ///< edge lengths in metres, before the object's scale
};

}  // namespace rc
