// Frames are affine maps without rotation (UI rotation is not used by the game): a point p
// in local units lies at origin + scale * p on the y-up screen. Screen rects are taken from
// the two mapped corners, sorted, so a negative scale mirrors without losing area, while a
// negative size (sizeDelta shrinking past the anchor box) is empty.

#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace rc {

namespace {
Vec2 xy(Vec3 v) {
    return Vec2(v.x, v.y);
}

void finish(UiFrame& f) {
    f.localSize = glm::max(f.localSize, Vec2(0, 0));
    const Vec2 a = f.origin + f.scale * f.localMin;
    const Vec2 b = f.origin + f.scale * (f.localMin + f.localSize);
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    f.screen.min = Vec2(lo.x, f.screenHeight - hi.y);
    f.screen.max = Vec2(hi.x, f.screenHeight - lo.y);
}
}  // namespace

UiFrame canvasFrame(const Canvas& canvas) {
    UiFrame f;
    const float s = canvas.scaleFactor();
    if (!(s > 0)) return f;
    const Vec2 screen = canvas.screenSize();
    f.canvas = &canvas;
    f.screenHeight = screen.y;
    f.origin = screen * 0.5f;
    f.scale = s * xy(canvas.transform().localScale());
    f.localSize = screen / s;
    f.localMin = -f.localSize * 0.5f;
    finish(f);
    return f;
}

Vec2 anchorReferenceIn(const UiFrame& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    const Vec2 boxMin = parent.localMin + anchorMin * parent.localSize;
    const Vec2 boxMax = parent.localMin + anchorMax * parent.localSize;
    return boxMin + (boxMax - boxMin) * pivot;
}

UiFrame childFrame(const UiFrame& parent, const Object& child) {
    Vec2 anchorMin(0, 0), anchorMax(1, 1), pivot(0.5f, 0.5f), sizeDelta(0, 0);
    const auto* rt = child.getComponent<RectTransform>();
    if (rt) {
        anchorMin = xy(rt->anchorMin);
        anchorMax = xy(rt->anchorMax);
        pivot = xy(rt->pivot);
        sizeDelta = xy(rt->sizeDelta);
    }
    const Vec2 boxMin = parent.localMin + anchorMin * parent.localSize;
    const Vec2 boxMax = parent.localMin + anchorMax * parent.localSize;
    const Vec2 size = (boxMax - boxMin) + sizeDelta;
    const Vec2 reference = anchorReferenceIn(parent, anchorMin, anchorMax, pivot);
    const Vec2 pivotPoint = reference + (rt ? rt->resolvedAnchoredPosition(reference) : Vec2(0, 0));

    UiFrame f;
    f.canvas = parent.canvas;
    f.screenHeight = parent.screenHeight;
    f.origin = parent.origin + parent.scale * pivotPoint;
    f.scale = parent.scale * xy(child.transform().localScale());
    f.localSize = size;
    f.localMin = -pivot * glm::max(size, Vec2(0, 0));
    finish(f);
    return f;
}

UiFrame layoutOf(const Object& object) {
    // The chain from the object up to the outermost canvas, then down again. Widgets ask
    // for their layout every frame, so the chain's list is kept for the next call (layout
    // never asks for another layout on the way).
    thread_local std::vector<const Object*> chain;
    chain.clear();
    const Canvas* root = nullptr;
    size_t rootIndex = 0;
    for (const Object* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (const Canvas* c = o->getComponent<Canvas>()) {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root) return {};
    UiFrame f = canvasFrame(*root);
    if (!f.canvas) return f;
    for (size_t i = rootIndex; i-- > 0;) f = childFrame(f, *chain[i]);
    return f;
}

}  // namespace rc
