#include "platform/ui/rect_transform.h"

#include "platform/ui/ui_layout.h"

namespace rc {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = Vec3(min, 0);
    anchorMax = Vec3(max, 0);
}

Rect RectTransform::screenRect() const {
    return layoutOf(object()).screen;
}

}  // namespace rc
