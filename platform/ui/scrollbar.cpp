#include "platform/ui/scrollbar.h"

#include "platform/core/component.h"

namespace rc {

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
    t.field("value", &Scrollbar::value_)
        .field("size", &Scrollbar::size_)
        .field("direction", &Scrollbar::direction)
        .field("interactable", &Scrollbar::interactable)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .optional();
}

void Scrollbar::setValue(float v) {
    const float next = UnitFloat::clamp(v);
    if (next == value_.value) return;
    value_ = UnitFloat(next);
    if (onValueChanged.empty()) return;
    const std::vector<Binding> snapshot = onValueChanged;
    for (const Binding& b : snapshot) {
        const Component* target = b.target.get();
        const MethodInfo* m = target ? target->typeInfo().method(b.method) : nullptr;
        if (b.args.empty() && m && m->params.size() == 1 && m->params[0] == FieldKind::Float) {
            Binding withValue = b;
            withValue.args = {Value(next)};
            withValue.invoke();
        } else {
            b.invoke();
        }
    }
}

ScrollDirection Scrollbar::scrollDirection() const {
    return direction >= 0 && direction <= 3 ? static_cast<ScrollDirection>(direction)
                                            : ScrollDirection::LeftToRight;
}

Rect Scrollbar::handleRect(const Rect& bar) const {
    const float s = size_.value, v = value_.value;
    Rect r = bar;
    const float w = bar.width(), h = bar.height();
    switch (scrollDirection()) {
        case ScrollDirection::LeftToRight:
            r.min.x = bar.min.x + (1 - s) * v * w;
            r.max.x = r.min.x + s * w;
            break;
        case ScrollDirection::RightToLeft:
            r.max.x = bar.max.x - (1 - s) * v * w;
            r.min.x = r.max.x - s * w;
            break;
        case ScrollDirection::BottomToTop:  // screen y grows downwards
            r.max.y = bar.max.y - (1 - s) * v * h;
            r.min.y = r.max.y - s * h;
            break;
        case ScrollDirection::TopToBottom:
            r.min.y = bar.min.y + (1 - s) * v * h;
            r.max.y = r.min.y + s * h;
            break;
    }
    return r;
}

}  // namespace rc
