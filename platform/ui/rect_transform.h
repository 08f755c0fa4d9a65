#pragma once
// The rectangle of a UI widget relative to its parent's rectangle, as engines of this kind
// define it. Units are reference pixels of the canvas; y points up and (0, 0) is the
// parent's bottom-left corner for anchors and pivot.
//
//   anchor box   = parent rect spanned from anchorMin to anchorMax (fractions 0..1)
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box lerped by pivot + anchoredPosition
//   rect         = size placed so that `pivot` (fraction of the rect) sits on the pivot point
//
// The object's local scale then scales the rect and its children about the pivot point.
// The transform's local position is not used for layout, and a RectTransform on the root
// canvas's own object is ignored (the canvas always spans the screen). An object under a canvas
// without a RectTransform fills its parent's rectangle. Vectors are 3-vectors in reflection (scene
// files give x, y and an unused z).

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace rc {

class RectTransform : public Behaviour<RectTransform> {
  public:
    static constexpr const char* kTypeName = "RectTransform";
    static void describe(TypeBuilder<RectTransform>& t);

    Vec3 anchorMin{0.5f, 0.5f, 0};   ///< fraction of the parent rect, bottom-left anchor
    Vec3 anchorMax{0.5f, 0.5f, 0};   ///< fraction of the parent rect, top-right anchor
    Vec3 pivot{0.5f, 0.5f, 0};       ///< fraction of this rect that sits on the pivot point
    Vec3 sizeDelta{100, 100, 0};     ///< reference pixels added to the anchor box size
    Vec3 anchoredPosition{0, 0, 0};  ///< reference pixels from the anchor point, y up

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
};

}  // namespace rc
