/*
 * Turns a pointer's place on a bar into a value in 0..1, and that value back into a handle
 * rectangle. A press first asks grabPoint() which part of the handle was taken; dragTo() then
 * keeps that fraction under the pointer and ends in setValue(), which stores the value and runs
 * the listeners. Both ways rest on one rule: the handle starts at (1 - size) * value of the bar's
 * length.
 */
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
    // A copy, because a listener may change onValueChanged while it runs, which would break the
    // loop's iterators. The new value is already stored, so a listener that sets it again returns
    // early instead of recursing.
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

namespace {
// Distance of `p` from the bar's start along its direction, and the bar's length, pixels.
struct Along {
    float at;
    float length;
};
Along along(const Rect& bar, Vec2 p, ScrollDirection d) {
    switch (d) {
        case ScrollDirection::LeftToRight:
            return {p.x - bar.min.x, bar.width()};
        case ScrollDirection::RightToLeft:
            return {bar.max.x - p.x, bar.width()};
        case ScrollDirection::BottomToTop:
            return {bar.max.y - p.y, bar.height()};
        case ScrollDirection::TopToBottom:
            return {p.y - bar.min.y, bar.height()};
    }
    return {0, 0};
}
}  // namespace

float Scrollbar::grabPoint(const Rect& bar, Vec2 point) const {
    const Along a = along(bar, point, scrollDirection());
    const float handle = size_.value * a.length;
    // With a 200 pixel bar, size 0.2 and value 0.5 the handle is 40 long and starts at 80, so a
    // point at 90 gives (90 - 80) / 40 = 0.25.
    const float start = (1 - size_.value) * value_.value * a.length;
    if (!(handle > 0) || a.at < start || a.at > start + handle) return 0.5f;
    return (a.at - start) / handle;
}

void Scrollbar::dragTo(const Rect& bar, Vec2 point, float grab) {
    const Along a = along(bar, point, scrollDirection());
    const float travel = (1 - size_.value) * a.length;
    if (!(travel > 0)) return;
    // Undoes grabPoint(): in its example travel is 160 and (90 - 0.25 * 40) / 160 = 0.5, so
    // pressing the handle without moving leaves the value alone.
    setValue((a.at - grab * size_.value * a.length) / travel);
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
