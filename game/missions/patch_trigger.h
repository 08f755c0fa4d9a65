#pragma once
// A road patch marked done by the working part that touches it: the wheels or a pouring
// chute finish it, the tipped dump truck fills it (mud levels 0, 1, 9; rock level 6), the
// blade clears it at level index 3 and elsewhere adds to the count on every pass.

#include "platform/core/component.h"

namespace rc {
class Collider;
}

namespace game {

class PatchTrigger : public rc::Behaviour<PatchTrigger> {
public:
    static constexpr const char* kTypeName = "PatchTrigger";
    static void describe(rc::TypeBuilder<PatchTrigger>&) {}

    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
