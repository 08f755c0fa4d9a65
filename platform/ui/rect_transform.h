#pragma once
// The rectangle of a UI widget relative to its parent's rectangle, as engines of this kind
// define it. Units are reference pixels of the canvas; y points up and (0, 0) is the
// parent's bottom-left corner for anchors and pivot.
//
//   anchor box   = parent rect spanned from anchorMin to anchorMax (fractions 0..1)
//   reference    = anchor box lerped by pivot (the point anchoredPosition is measured from)
//   size         = anchor box size + sizeDelta
//   pivot point  = reference + anchoredPosition
//   rect         = size placed so that `pivot` (fraction of the rect) sits on the pivot point
//
// The object's local scale then scales the rect and its children about the pivot point.
//
// Position and transform are one place, kept in step: the transform's local x/y is the
// pivot point in the parent's local units (reference pixels, origin at the parent's pivot
// point), so localPosition.xy == anchorReference() + anchoredPosition. A script may move a
// widget either way — write anchoredPosition, or move its transform (setPosition,
// setLocalPosition, a path or pose clip) — and it moves on screen. The layout always
// resolves the newer of the two; sync() (run by the layout's owner at the end of every
// frame, and when the widget wakes or is enabled) writes the other one back. If both
// changed since the last sync, anchoredPosition wins. Until the widget first wakes there
// is nothing to compare with: a transform whose local x/y is not (0, 0) then decides (a
// scene's `position`, or a parent's script that moved it in its own onEnable, which runs
// before this widget wakes), otherwise anchoredPosition does; a scene gives one of the
// two. The transform's z is left alone. Outside a canvas the reference is the parent's origin
// (anchoredPosition equals the local x/y). A stretched parent's size follows the screen shape, so
// the reference moves with it: the anchored position is kept and the transform follows.
//
// A RectTransform on the root canvas's own object is ignored (the canvas always spans the
// screen) and not kept in step. An object under a canvas without a RectTransform fills its
// parent's rectangle, and its transform's position is not used for layout. Vectors are
// 3-vectors in reflection (scene files give x, y and an unused z).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace rc {

class UiSystem;

class RectTransform : public Behaviour<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";
    static void describe(TypeBuilder<RectTransform>& t);

    Vec3 anchorMin{0.5f, 0.5f, 0};   ///< fraction of the parent rect, bottom-left anchor
    Vec3 anchorMax{0.5f, 0.5f, 0};   ///< fraction of the parent rect, top-right anchor
    Vec3 pivot{0.5f, 0.5f, 0};       ///< fraction of this rect that sits on the pivot point
    Vec3 sizeDelta{100, 100, 0};     ///< reference pixels added to the anchor box size
    Vec3 anchoredPosition{0, 0, 0};  ///< reference pixels from the anchor reference, y up

    /// Sets both anchors, 2D.
    void setAnchors(Vec2 min, Vec2 max);
    /// Convenience setters for the 2D values.
    void setPivot(Vec2 p) { pivot = Vec3(p, 0); }
    void setSizeDelta(Vec2 d) { sizeDelta = Vec3(d, 0); }
    void setAnchoredPosition(Vec2 p) { anchoredPosition = Vec3(p, 0); }

    /// The widget's rectangle in screen pixels (top-left origin, y down), through its
    /// parents up to the canvas. Empty when the object is not under a canvas or is scaled
    /// to nothing.
    Rect screenRect() const;

    /// The point anchoredPosition is measured from, in the parent's local units (origin at
    /// the parent's pivot point); (0, 0) outside a canvas.
    Vec2 anchorReference() const;
    /// The anchored position the layout uses now: anchoredPosition, or what the moved
    /// transform says when only the transform changed since the last sync.
    Vec2 currentAnchoredPosition() const;
    /// The same, given the anchor reference already known (the layout's walk).
    Vec2 resolvedAnchoredPosition(Vec2 reference) const;
    /// Writes the newer of anchoredPosition and the transform's local x/y into the other.
    void sync();
    /// Counts the syncs so far: what the layout resolves of the position may differ only
    /// across one (besides anchoredPosition and the transform's own version).
    uint64_t syncCount() const { return syncs_; }

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

private:
    /// True on the root canvas's own object, whose rect the layout ignores.
    bool onRootCanvas() const;

    bool synced_ = false;  // the two below hold the last agreed values
    Vec2 syncedAnchored_{0, 0};
    Vec2 syncedLocal_{0, 0};
    uint64_t syncs_ = 0;
    Vec2 syncedScreen_{0, 0};       // the screen size at the last per-frame sync
    const UiSystem* ui_ = nullptr;  // the engine's UI system, once found (it lives as long)
};

}  // namespace rc
