#pragma once
// A box-shaped collider centred on `center`.

#include "platform/physics/collider.h"

namespace rc {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void describe(TypeBuilder<BoxCollider>& t) {
        t.field("size", &BoxCollider::size, &BoxCollider::setSize);
    }

    /// Edge lengths in metres, before the object's scale.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) {
        if (size == size_) return;
        size_ = size;
        changed();
    }

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace rc
