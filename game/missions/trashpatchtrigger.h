#pragma once
// A road patch of rubbish, marked done by the working part that touches it: the blade
// clears it (at level index 7 it takes the finished look, at level index 4 it vanishes),
// the wheels or a pouring chute finish it, the tipped dump truck fills it (mud level 0,
// rock level 6). Each patch counts once.

#include "platform/core/component.h"

namespace rc {
class Collider;
}

namespace game {

class trashpatchtrigger : public rc::Behaviour<trashpatchtrigger> {
public:
    static constexpr const char* kTypeName = "trashpatchtrigger";
    static void describe(rc::TypeBuilder<trashpatchtrigger>&) {}

    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
