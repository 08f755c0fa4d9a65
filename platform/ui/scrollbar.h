#pragma once
// A scrollbar: a handle of relative `size` sliding along its rectangle, at `value` 0..1
// (0 = the start of the list). The game pins a list at its start by setting the value.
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

  private:
    UnitFloat value_{0.0f};
    UnitFloat size_{0.2f};
};

}  // namespace rc
