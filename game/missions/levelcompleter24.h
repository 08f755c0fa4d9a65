#pragma once
// levelcompleter24: the forklift stage ends at this spot and the road-roller stage starts.
// The working roller waits at `posroller`; on arrival the screen dims and, 1 s later, the
// forklift is parked as its dummy and the roller takes over with its next target. The
// spot then switches itself off.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class levelcompleter24 : public rc::Behaviour<levelcompleter24> {
public:
    static constexpr const char* kTypeName = "levelcompleter24";
    static void describe(rc::TypeBuilder<levelcompleter24>& t);

    rc::Ref<rc::Object> folklifter;   ///< the forklift in use, deactivated at the hand-over
    rc::Ref<rc::Object> folkdummy;    ///< the forklift's dummy, activated at the hand-over
    rc::Ref<rc::Object> orginloller;  ///< the working roller; carries a navigation HUD
    rc::Ref<rc::Object> dummyroller;  ///< the roller's dummy, deactivated on arrival
    rc::Ref<rc::Object> posroller;    ///< where the working roller is placed
    rc::Ref<rc::Object> nextpark;     ///< the roller's next target spot
    rc::Ref<rc::Object> dimmingpnl;   ///< dimming panel shown during the hand-over

    /// Delayed call "wait": the hand-over, 1 s after the arrival.
    void wait();

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
