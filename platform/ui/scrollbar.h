#pragma once
// A scrollbar: a handle of relative `size` sliding along its rectangle, at `value` 0..1
// (0 = the start of the list). The game pins a list at its start by setting the value.
//
// A player drags the handle (UiSystem routes the pointer): grabbing the handle keeps the
// point where it was taken under the pointer; pressing the bar beside the handle centres
// the handle on the pointer. Either way the value follows the pointer until it lifts.
//
// setValue() runs onValueChanged when the value actually changes. A listener wired with
// no arguments to a method taking one float receives the new value, as engines of this
// kind pass it; otherwise its own fixed arguments are used.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/value.h"
#include "platform/ui/rect.h"
#include "platform/ui/unit_float.h"

namespace rc {

/// Which way the handle moves as the value grows. Scene files give it as an int 0..3.
enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Behaviour<Scrollbar> {
public:
    static constexpr const char* kTypeName = "Scrollbar";
    static void describe(TypeBuilder<Scrollbar>& t);

    std::vector<Binding> onValueChanged;
    /// 0 left-to-right, 1 right-to-left, 2 bottom-to-top, 3 top-to-bottom; others read as 0.
    int direction = 0;
    bool interactable = true;

    float value() const { return value_; }
    /// Clamps to 0..1; runs onValueChanged if the value changed.
    void setValue(float v);
    /// Handle length as a fraction of the bar, 0..1.
    float size() const { return size_; }
    void setSize(float s) { size_ = UnitFloat(s); }
    ScrollDirection scrollDirection() const;

    /// The handle's rectangle inside the bar's screen rectangle `bar`.
    Rect handleRect(const Rect& bar) const;

    /// Where a pointer at `point` takes the handle: the fraction of the handle's length
    /// (0 at its start in the bar's direction, 1 at its end); 0.5 when the point is beside
    /// the handle, which then jumps there.
    float grabPoint(const Rect& bar, Vec2 point) const;
    /// Moves the handle so that its `grab` point lies under `point` (through setValue).
    /// Nothing when the handle fills the bar or the bar has no length.
    void dragTo(const Rect& bar, Vec2 point, float grab);

private:
    UnitFloat value_{0.0f};
    UnitFloat size_{0.2f};
};

}  // namespace rc
