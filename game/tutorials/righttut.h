#pragma once
// righttut: the last steering step of the first-play driving tutorial (level index 0); see
// lefttut. Its first press stops the highlight and starts its mission object.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class righttut : public rc::Behaviour<righttut> {
public:
    static constexpr const char* kTypeName = "righttut";
    static void describe(rc::TypeBuilder<righttut>& t);

    rc::Color btn;                ///< the button's normal colour, as the scene sets it
    rc::Ref<rc::Object> hndimg;   ///< the hand pointing at steer-right
    rc::Ref<rc::Object> textimg;  ///< this step's instruction picture
    rc::Ref<rc::Object> mission;  ///< activated on the press

    void update() override;

    /// Bound to the button's press.
    void firstpress();

private:
    rc::Routine Begin();
};

}  // namespace game
