#pragma once
// Layout of widgets: the frame of each object under a canvas, computed parent to child.
// RectTransform::screenRect() walks up to the canvas; the UI system walks each canvas down
// once per query. Both use childFrame(), so they always agree.

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace rc {

class Object;
class Canvas;

/// Where an object's rectangle lies. Local units are canvas reference pixels, y up; the
/// local origin is the object's pivot point.
struct UiFrame {
    const Canvas* canvas = nullptr;  ///< root canvas; nullptr: not under a canvas
    Vec2 origin{0, 0};               ///< local origin in screen pixels, y up from the bottom
    Vec2 scale{0, 0};                ///< screen pixels per local unit (may be 0 or negative)
    Vec2 localMin{0, 0};             ///< the rect in local units
    Vec2 localSize{0, 0};
    float screenHeight = 0;  ///< to turn y-up pixels into the y-down screen
    Rect screen;             ///< the rect in screen pixels, top-left origin, y down

    /// Laid out with some area: drawn and hit-tested.
    bool visible() const { return canvas && !screen.empty(); }
};

/// The frame of a root canvas: the whole screen, scaled about its centre.
UiFrame canvasFrame(const Canvas& canvas);
/// The frame of `child` inside its parent's frame (RectTransform rules, or filling the parent).
UiFrame childFrame(const UiFrame& parent, const Object& child);
/// The point inside `parent` that a child's anchoredPosition is measured from, in the
/// parent's local units: the child's anchor box lerped by the child's pivot.
Vec2 anchorReferenceIn(const UiFrame& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot);
/// The frame of any object, through its parents up to the outermost canvas.
UiFrame layoutOf(const Object& object);

}  // namespace rc
