#pragma once
// breaktut: the brake step of the first-play driving tutorial (level index 0). Its first
// press shows a hint, starts the mission object and stops the highlight; from then on the
// brake keeps its normal colour and its hand stays hidden in every level. The step does not
// wait for the accelerator step.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class breaktut : public rc::Behaviour<breaktut> {
public:
    static constexpr const char* kTypeName = "breaktut";
    static void describe(rc::TypeBuilder<breaktut>& t);

    rc::Color btn;                ///< the button's normal colour; white from the first frame
    rc::Ref<rc::Object> hndimg;   ///< the hand pointing at the brake
    rc::Ref<rc::Object> textimg;  ///< this step's instruction picture
    rc::Ref<rc::Object> mission;  ///< activated on the press: the mission begins

    void start() override;
    void update() override;

    /// Bound to the button's press.
    void firstpress();

private:
    rc::Routine Begin();
};

}  // namespace game
