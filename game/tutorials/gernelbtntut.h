#pragma once
// gernelbtntut: a one-step first-play tutorial for one further button (level index 0): its
// first press hides the hand and shows the instruction picture for three seconds.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class gernelbtntut : public rc::Behaviour<gernelbtntut> {
public:
    static constexpr const char* kTypeName = "gernelbtntut";
    static void describe(rc::TypeBuilder<gernelbtntut>& t);

    rc::Ref<rc::Object> hndimg;   ///< the hand pointing at the button
    rc::Ref<rc::Object> textimg;  ///< the instruction picture shown on the press

    /// Bound to the button's press.
    void firstpress();

private:
    rc::Routine HideHelp();
};

}  // namespace game
