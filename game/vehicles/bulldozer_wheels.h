#pragma once
// The bulldozer's tracks: while it rolls faster than 4 km/h the track texture runs, forward
// at `scrollSpeed` per second after the forward button, backward at two thirds of that after
// the reverse button. The offset follows the game clock, so it jumps when the direction
// changes.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class MeshRenderer;
}

namespace game {

class BulldozerWheels : public rc::Behaviour<BulldozerWheels> {
public:
    static constexpr const char* kTypeName = "BulldozerWheels";
    static void describe(rc::TypeBuilder<BulldozerWheels>& t);

    /// Speed (km/h) above which the tracks run.
    static constexpr float kRollingSpeed = 4.0f;

    rc::Ref<rc::Object> vehicle;     ///< the bulldozer, carrying the driving controller
    float scrollSpeed = 1;           ///< texture offset per second of game time
    bool forwardFlag = false;        ///< the last driving button pressed was forward
    bool reverseFlag = false;        ///< the last driving button pressed was reverse
    rc::Ref<rc::MeshRenderer> rend;  ///< the tracks, whose main texture is scrolled

    void Fwd_Pressed() { forwardFlag = true, reverseFlag = false; }
    void Rvrs_Pressed() { forwardFlag = false, reverseFlag = true; }
    void Fwd_Released() {}
    void Rvrs_Released() {}

    void start() override;
    void update() override;
};

}  // namespace game
