#pragma once
// The raise / lower buttons of an animated tool (a dump truck's bed, a bulldozer's blade, a
// forklift's mast): pressing raise or lower runs the tool's animation in that direction
// ("Direction" 1 or -1); releasing freezes it where it is. Each tool is its own script
// (Dumper, Bulldozer, folklifter) built on this one.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Animator;
}

namespace game {

class LeverButtons : public rc::Behaviour<LeverButtons> {
public:
    static constexpr const char* kTypeName = "LeverButtons";
    static void describe(rc::TypeBuilder<LeverButtons>& t);

    bool upFlag = false;         ///< the raise button is held
    bool downFlag = false;       ///< the lower button is held
    rc::Ref<rc::Animator> anim;  ///< the tool's own animation controller (taken at start)

    void OnPressed_UP();
    void OnPressed_Down();
    void OnReleased_UP();
    void OnReleased_Down();

    void start() override;
};

}  // namespace game
