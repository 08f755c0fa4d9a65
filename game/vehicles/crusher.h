#pragma once
// The stone crusher: the tilt of its upper roller (raise and lower buttons ease it toward
// the up or down pose marker) and the count of rocks dealt with, which the crusher mission
// compares with its target. The roll flags say which rollers run; the scene sets them.
//
// Crushing effects: left and right roller child 1, upper roller children 1, 2 and 3.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Crusher : public rc::Behaviour<Crusher> {
public:
    static constexpr const char* kTypeName = "Crusher";
    static void describe(rc::TypeBuilder<Crusher>& t);

    float speed = 0.1f;               ///< fraction of the remaining turn per frame (0..1 used)
    rc::Ref<rc::Object> leftRoller;   ///< child 1: its crushing effect
    rc::Ref<rc::Object> rightRoller;  ///< child 1: its crushing effect
    rc::Ref<rc::Object> upperRoller;  ///< children 1, 2, 3: its crushing effects
    bool BottomRollFlag = false;      ///< the lower rollers run
    bool UpperRollFlag = false;       ///< the upper roller runs
    rc::Ref<rc::Object> upROT;        ///< world rotation of the raised pose
    rc::Ref<rc::Object> downROT;      ///< world rotation of the lowered pose
    bool upFlag = false;              ///< the raise button is held
    bool downFlag = false;            ///< the lower button is held
    int counter = 0;                  ///< rocks counted

    void OnPressed_UP() { upFlag = true, downFlag = false; }
    void OnPressed_Down() { upFlag = false, downFlag = true; }
    void OnReleased_UP() { upFlag = false; }
    void OnReleased_Down() { downFlag = false; }
    void BottomControls() {}
    void UpperControls() {}

    /// Either roller runs.
    bool rolling() const { return BottomRollFlag || UpperRollFlag; }
    /// Switches all five crushing effects on or off.
    void setEffects(bool on);

    void update() override;
};

}  // namespace game
