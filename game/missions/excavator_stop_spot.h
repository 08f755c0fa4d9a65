#pragma once
// ExcavatorStopSpot: the work spot a driven excavator drives into. On arrival the screen
// dims, the spot's markers and trigger go off and the arm joysticks appear; half a second
// later the excavator is snapped into its work pose and held there; at one second it is
// let go, the dimming panel hides and the spot deactivates itself. Each spot fires once.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class ExcavatorStopSpot : public rc::Behaviour<ExcavatorStopSpot> {
public:
    static constexpr const char* kTypeName = "ExcavatorStopSpot";
    static void describe(rc::TypeBuilder<ExcavatorStopSpot>& t);

    rc::Ref<rc::Object> excavator;     ///< the working excavator (with a rigid body)
    rc::Ref<rc::Object> excPosition;   ///< the work-pose marker, in the excavator's parent frame
    rc::Ref<rc::Object> dimmingPanel;  ///< full-screen dimming panel
    rc::Ref<rc::Object> joysticks;     ///< children 0 and 1: the arm joysticks

    void onTriggerEnter(rc::Collider& other) override;

    void EnableJoysticks();
    // Delayed calls by name.
    void SetPOS();
    void disableDimPanel();
};

}  // namespace game
