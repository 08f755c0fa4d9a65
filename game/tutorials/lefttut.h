#pragma once
// lefttut and righttut: the steering steps of the first-play driving tutorial (level index
// 0). The first steer-left press shows a hint and passes the highlight to steer-right; the
// first steer-right press starts its mission object. Each button then keeps its normal
// colour (a scene value) for good.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class lefttut : public rc::Behaviour<lefttut> {
public:
    static constexpr const char* kTypeName = "lefttut";
    static void describe(rc::TypeBuilder<lefttut>& t);

    rc::Color btn;                      ///< the button's normal colour, as the scene sets it
    rc::Ref<rc::Object> hndimg;         ///< the hand pointing at steer-left
    rc::Ref<rc::Object> textimg;        ///< this step's instruction picture
    rc::Ref<rc::Object> NEXTIMG;        ///< the steer-right button: image and highlight
    rc::Ref<rc::Object> nextindicator;  ///< the pointer at steer-right

    void update() override;

    /// Bound to the button's press.
    void firstpress();

private:
    rc::Routine HideHelp();
};

}  // namespace game
