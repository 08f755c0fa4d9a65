#pragma once
// gastut: the accelerator step of the first-play driving tutorial (level index 0). The
// button pulses with a hand pointing at it until its first press, which shows a hint and
// hands the highlight on to the brake. A later press, once the brake step is done, shows
// the two further buttons; "gas2" then goes 1 and, a frame later, 2.
//
// Sits on the accelerator button, whose object also carries its image and the animation
// controller that plays the pulsing highlight. The steps are remembered in the save, so a
// step done once never runs again.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class gastut : public rc::Behaviour<gastut> {
public:
    static constexpr const char* kTypeName = "gastut";
    static void describe(rc::TypeBuilder<gastut>& t);

    rc::Color btn;                       ///< the button's normal colour; white from the first frame
    bool GAS2 = false;                   ///< the second stage has been shown by this script
    rc::Ref<rc::Object> hndimg;          ///< the hand pointing at the accelerator
    rc::Ref<rc::Object> textimg;         ///< this step's instruction picture
    rc::Ref<rc::Object> NEXTIMG;         ///< the brake button: image and highlight
    rc::Ref<rc::Object> nextindicator;   ///< the pointer at the brake
    rc::Ref<rc::Object> NEXTIMG2;        ///< a further button shown in the second stage
    rc::Ref<rc::Object> NEXTIMG3;        ///< another one
    rc::Ref<rc::Object> nextindicator2;  ///< the pointer of the second stage

    void start() override;
    void update() override;

    /// Bound to the button's press.
    void firstpress();

private:
    rc::Routine HideHelp();
    void showSecondStage();
};

}  // namespace game
