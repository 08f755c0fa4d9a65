#pragma once
// The dump truck's bed buttons. Pressing raise or lower runs the tipping animation in that
// direction ("Direction" 1 or -1); releasing freezes the bed where it is. The component also
// stands for the truck itself: its object carries the driving controller.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Animator;
}

namespace game {

class Dumper : public rc::Behaviour<Dumper> {
public:
    static constexpr const char* kTypeName = "Dumper";
    static void describe(rc::TypeBuilder<Dumper>& t);

    bool upFlag = false;          ///< the raise button is held
    bool downFlag = false;        ///< the lower button is held
    rc::Ref<rc::Animator> anim;   ///< the truck's own animation controller (taken at start)

    void OnPressed_UP();
    void OnPressed_Down();
    void OnReleased_UP();
    void OnReleased_Down();

    void start() override;
};

}  // namespace game
