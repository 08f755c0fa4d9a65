#pragma once
// Traffic: a path-following traffic car stops while something stands in its volume and
// drives on when an obstacle leaves. Colliders named "Cube" are ignored either way.

#include "platform/core/component.h"

namespace game {

class Traffic : public rc::Behaviour<Traffic> {
public:
    static constexpr const char* kTypeName = "Traffic";
    static void describe(rc::TypeBuilder<Traffic>&) {}

    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
