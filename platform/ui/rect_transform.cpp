// Keeping anchoredPosition and the transform in step without hooks in Transform: the last
// values both agreed on are remembered, so whichever side differs from them was written
// since. The layout only reads (resolvedAnchoredPosition); sync() writes.

#include "platform/ui/rect_transform.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace rc {

namespace {
Vec2 xy(Vec3 v) {
    return Vec2(v.x, v.y);
}
}  // namespace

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

bool RectTransform::onRootCanvas() const {
    const Canvas* c = object().getComponent<Canvas>();
    return c && c->isRootCanvas();
}

Vec2 RectTransform::anchorReference() const {
    const Object* parent = object().parent();
    if (!parent) return Vec2(0, 0);
    const UiFrame f = layoutOf(*parent);
    if (!f.canvas) return Vec2(0, 0);
    return anchorReferenceIn(f, xy(anchorMin), xy(anchorMax), xy(pivot));
}

Vec2 RectTransform::resolvedAnchoredPosition(Vec2 reference) const {
    const Vec2 anchored = xy(anchoredPosition);
    const Vec2 local = xy(transform().localPosition());
    // Before the first sync there is nothing to compare with: a transform already off the
    // parent's origin was placed on purpose (a scene's position, or a parent's script
    // whose onEnable ran before this widget woke).
    if (!synced_) return local != Vec2(0, 0) ? local - reference : anchored;
    if (anchored != syncedAnchored_) return anchored;
    if (local != syncedLocal_) return local - reference;
    return anchored;
}

Vec2 RectTransform::currentAnchoredPosition() const {
    return resolvedAnchoredPosition(anchorReference());
}

void RectTransform::sync() {
    if (onRootCanvas()) return;
    const Vec2 reference = anchorReference();
    const Vec2 anchored = resolvedAnchoredPosition(reference);
    const Vec2 local = reference + anchored;
    anchoredPosition.x = anchored.x;
    anchoredPosition.y = anchored.y;
    const Vec3 old = transform().localPosition();
    if (old.x != local.x || old.y != local.y) transform().setLocalPosition(Vec3(local, old.z));
    syncedAnchored_ = anchored;
    syncedLocal_ = local;
    synced_ = true;
    ++syncs_;
}

void RectTransform::awake() {
    sync();
}

void RectTransform::onEnable() {
    sync();
}

void RectTransform::lateUpdate() {
    // Most widgets stand still: when neither side moved since they last agreed and the
    // screen kept its size, the anchor reference is unchanged too and there is nothing to do.
    // (Laying out the parent chain for every widget every frame was the UI's main cost.)
    if (!ui_) ui_ = engine().findSystem<UiSystem>();
    const Vec2 screen = ui_ ? ui_->screenSize() : Vec2(0, 0);
    if (synced_ && xy(anchoredPosition) == syncedAnchored_ &&
        xy(transform().localPosition()) == syncedLocal_ && screen == syncedScreen_)
        return;
    syncedScreen_ = screen;
    sync();
}

}  // namespace rc
