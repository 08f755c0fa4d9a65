#pragma once
// The forklift's animated mast: pressing raise or lower runs the lift animation in that
// direction ("Direction" 1 or -1); releasing freezes the mast where it is.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Animator;
}

namespace game {

class folklifter : public rc::Behaviour<folklifter> {
public:
    static constexpr const char* kTypeName = "folklifter";
    static void describe(rc::TypeBuilder<folklifter>& t);

    bool upFlag = false;         ///< the raise button is held
    bool downFlag = false;       ///< the lower button is held
    rc::Ref<rc::Animator> anim;  ///< the forklift's own animation controller (taken at start)

    void OnPressed_UP();
    void OnPressed_Down();
    void OnReleased_UP();
    void OnReleased_Down();

    void start() override;
};

}  // namespace game
