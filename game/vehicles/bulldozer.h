#pragma once
// The bulldozer's blade buttons: pressing raise or lower runs the blade animation in that
// direction ("Direction" 1 or -1); releasing freezes the blade where it is. The blade's
// collider is the object named "Hook".

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Animator;
}

namespace game {

class Bulldozer : public rc::Behaviour<Bulldozer> {
public:
    static constexpr const char* kTypeName = "Bulldozer";
    static void describe(rc::TypeBuilder<Bulldozer>& t);

    bool upFlag = false;         ///< the raise button is held
    bool downFlag = false;       ///< the lower button is held
    rc::Ref<rc::Animator> anim;  ///< the bulldozer's own animation controller (taken at start)

    void OnPressed_UP();
    void OnPressed_Down();
    void OnReleased_UP();
    void OnReleased_Down();

    void start() override;
};

}  // namespace game
