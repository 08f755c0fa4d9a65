#pragma once
// A scroll view: a content rect that slides across a viewport, dragged by a pointer or
// moved through linked scrollbars, as engines of this kind have it.
//
// Normalized position, per axis: 0 when the content's left (bottom) edge sits on the
// viewport's left (bottom) edge, 1 when its right (top) edge sits on the viewport's right
// (top) edge. An axis whose content is no longer than the viewport has no room and reads 0.
// A linked scrollbar's value is that axis's normalized position and its handle size the
// share of the content the viewport shows.
//
// Dragging: a pointer that goes down on this object (or anything under it) or on anything
// inside the content, and then moves at least UiSystem::kDragThreshold pixels, drags the
// content; the button it went down on is released without a click. The content follows
// the pointer from where it went down, along the axes that are on. When the pointer lifts
// the content coasts on (inertia) and slows by `decelerationRate` per second.
//
// Each frame, after every script's update (late update):
//   1. a scrollbar whose value someone changed since last frame moves the content there;
//   2. otherwise, while coasting, the content moves on with its speed;
//   3. when `clamped`, the content is held inside the viewport (the normalized position
//      in 0..1; no room: its left/bottom edge on the viewport's);
//   4. the scrollbars follow the content.
// A script may move the content any way it likes meanwhile (its RectTransform keeps the
// transform in step); the scroll view and the scrollbars follow it in that same step.
//
// Units: pointers in screen pixels; velocity in the content parent's reference pixels per
// second. Time is the unscaled frame time, so a paused game still scrolls its menus.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace rc {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour<ScrollRect> {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    static void describe(TypeBuilder<ScrollRect>& t);

    Ref<RectTransform> content;          ///< the rect that scrolls
    Ref<RectTransform> viewport;         ///< the window it scrolls across; empty: this object
    bool horizontal = true;              ///< drags move the content sideways
    bool vertical = true;                ///< drags move the content up and down
    Ref<Scrollbar> horizontalScrollbar;  ///< optional
    Ref<Scrollbar> verticalScrollbar;    ///< optional
    bool clamped = true;                 ///< the content never leaves the viewport
    bool inertia = true;                 ///< keeps moving after a drag
    float decelerationRate = 0.135f;     ///< share of the speed left after 1 s, 0..1

    /// Per axis, 0..1 while clamped (see above); (0, 0) without a laid-out content.
    Vec2 normalizedPosition() const;
    /// Moves the content to a normalized position (each axis that has room).
    void setNormalizedPosition(Vec2 position);
    /// Reference pixels per second of the coast (zero while dragging ends it or at rest).
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    // Pointer drags, called by UiSystem with screen points (pixels, y down).
    void beginDrag(Vec2 pointerStart);
    void dragTo(Vec2 pointer);
    void endDrag();

    /// What a player's swipe does, for tools and scenarios: a pointer goes down at the
    /// centre of this object's rect, moves by (dx, dy) screen pixels in a few steps and
    /// lifts, all through the UI system's pointer input (so whatever covers the point gets
    /// it instead). No coast follows: the swipe takes no time.
    void DragBy(float dx, float dy);

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    /// The content's and the viewport's rects in y-up screen pixels and the pixels per
    /// reference pixel of the content's parent; false when either is not laid out.
    struct Geometry {
        Vec2 viewMin, viewSize, contentMin, contentSize, pixelsPerUnit;
    };
    bool geometry(Geometry& g) const;
    /// Moves the content by a screen-pixel offset (y up).
    void moveContent(Vec2 pixels);
    /// Holds the content inside the viewport; returns the pixels it was moved (y up).
    Vec2 clampContent();
    void updateScrollbars();

    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};  // content's anchored position when the drag began
    Vec2 velocity_{0, 0};
    Vec2 lastContent_{0, 0};  // anchored position at the last late update
    bool haveLast_ = false;
    float seenH_ = -1, seenV_ = -1;  // scrollbar values after the last late update; -1: none
};

}  // namespace rc
