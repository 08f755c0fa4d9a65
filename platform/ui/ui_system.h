#pragma once
// The UI system: the screen the canvases are laid out for, the live canvases of the
// running scene, pointer input and the draw order.
//
// Draw order (back to front): canvases by ascending sortingOrder, equal orders in hierarchy
// order; inside a canvas, depth first, a parent before its children and earlier siblings
// before later ones. Inactive objects, disabled widgets and anything laid out with no area
// (a canvas or panel scaled to zero) are neither drawn nor hit.
//
// Hit testing walks the draw order from the front: the first raycast-target graphic under
// the point decides. Its nearest active-and-enabled button (on its object or an ancestor
// inside the canvas) gets the pointer if interactable; otherwise — a non-interactable button
// or a plain picture — the point is blocked and nothing below is reached.
//
// Pointer protocol, per pointer id (mouse = 0, one id per touch):
//   pointerDown(p): press() on the button under p, which that pointer now holds;
//   pointerMove(p): drags (below); a client sends it whenever a held pointer moves;
//   pointerUp(p):   release() on the held button, then click() on it if p is still over it.
// Screen points are pixels from the top-left corner, y down.
//
// Drags. An interactable scrollbar is a hit target: a pointer that goes down on it takes
// its handle and moves it until it lifts (no button gets that pointer). A pointer that
// goes down on a graphic inside a live ScrollRect's object or content (the innermost such
// scroll view) may drag it: once it has moved kDragThreshold pixels from where it went
// down, the button it holds is released without a click and the scroll view follows the
// pointer; lifting it ends the drag and clicks nothing.

#include <map>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace rc {

class Canvas;
class Button;
class Image;
class Text;
class Scrollbar;
class ScrollRect;
struct LayoutTape;

/// One widget to draw. Exactly one of image, text, scrollbar is set. Pointers are good for
/// the current frame only.
struct UiDrawItem {
    const Image* image = nullptr;
    const Text* text = nullptr;
    const Scrollbar* scrollbar = nullptr;
    const Button* button = nullptr;  ///< the live button the widget belongs to, for its look
    const Canvas* canvas = nullptr;  ///< the root canvas
    Rect rect;                       ///< screen pixels
    float scale = 1;                 ///< screen pixels per reference pixel (font sizes)
    bool hitTarget = false;          ///< takes pointer hits (raycast target)
};

class UiSystem : public EngineSystem {
public:
    /// Picks up canvases that are already live in `engine`.
    explicit UiSystem(Engine& engine, Vec2 screenSize = Vec2(1920, 1080));

    /// Screen size in pixels; the client sets it on every window resize.
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = size; }

    /// The live root canvases, back to front.
    std::vector<const Canvas*> canvases() const;
    void canvases(std::vector<const Canvas*>& out) const;

    /// The button a pointer at `point` would reach, or nullptr (nothing there, or blocked).
    Button* buttonAt(Vec2 point) const;
    /// The same, read from a draw list made since the UI last changed (one list answers
    /// many points).
    static Button* buttonAt(const std::vector<UiDrawItem>& items, Vec2 point);
    /// True if a pointer could reach the button now: the centre of one of its graphics
    /// hits it. Direct click() ignores layout; tools that mimic a player ask this first.
    bool canReach(const Button& button) const;
    /// Presses the button under the point; returns it, or nullptr.
    Button* pointerDown(Vec2 point, int pointerId = 0);
    /// The same, hit-testing a draw list made since the UI last changed (a tool that just
    /// looked where to press has one).
    Button* pointerDown(Vec2 point, int pointerId, const std::vector<UiDrawItem>& laidOut);
    /// Releases what the pointer held and clicks it if the point is still over it; returns
    /// the clicked button, or nullptr.
    Button* pointerUp(Vec2 point, int pointerId = 0);
    /// The same, hit-testing a draw list made since the UI last changed.
    Button* pointerUp(Vec2 point, int pointerId, const std::vector<UiDrawItem>& laidOut);
    /// The button a pointer holds, or nullptr.
    Button* heldButton(int pointerId = 0) const;
    /// A held pointer moved: moves the scrollbar it holds, or starts or goes on with a drag
    /// of a scroll view. True while that pointer drags something.
    bool pointerMove(Vec2 point, int pointerId = 0);
    /// The scroll view a pointer is dragging now, or nullptr.
    ScrollRect* draggedScrollRect(int pointerId = 0) const;
    /// The scrollbar whose handle a pointer holds, or nullptr.
    Scrollbar* heldScrollbar(int pointerId = 0) const;
    /// True while the UI has the pointer: it holds a button or a scrollbar handle, or went
    /// down inside a scroll view (it may become a drag). A client lets other input have a
    /// pointer the UI does not hold.
    bool holdsPointer(int pointerId = 0) const;

    /// Screen pixels a pointer must move before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;
    /// The pointer id tools use to mimic a player's swipe (ScrollRect::DragBy).
    static constexpr int kToolPointer = 1000;

    /// Every visible widget, back to front. The list is kept between queries and laid out
    /// again only when something it is made of changed (ui_system.cpp); buttonAt(point)
    /// answers from it while it holds.
    std::vector<UiDrawItem> drawList() const;
    void drawList(std::vector<UiDrawItem>& out) const;

    void sceneUnloading() override;
    ~UiSystem() override;

    // Canvas bookkeeping, called by Canvas on enable and disable.
    void addCanvas(Canvas& canvas);
    void removeCanvas(const Canvas& canvas);
    // Scroll view bookkeeping, called by ScrollRect on enable and disable.
    void addScrollRect(ScrollRect& scrollRect);
    void removeScrollRect(const ScrollRect& scrollRect);

private:
    void prune() const;
    /// Lays the UI out into kept_, writing its tape.
    void layOut() const;
    /// True when kept_ is what laying out now would give.
    bool keptListHolds() const;
    /// Lets go of what the pointer holds and clicks it when `under` (the button the point
    /// was over before anything ran) is the held one.
    Button* releaseHeld(int pointerId, const Button* under);

    Engine& engine_;
    Vec2 screen_;
    mutable std::vector<Ref<Canvas>> canvases_;
    // Each root canvas's sibling indices from the scene root down (its hierarchy order),
    // good while the engine's structure stays at keysVersion_.
    struct CanvasKey {
        const Canvas* canvas;
        std::vector<size_t> key;
    };
    mutable std::vector<CanvasKey> keys_;
    mutable uint64_t keysVersion_ = ~uint64_t{0};
    mutable std::vector<std::pair<const Canvas*, size_t>> sortScratch_;
    mutable std::vector<const Canvas*> drawnCanvases_;
    // The last draw list and what it was made from (ui_system.cpp); the structure it was
    // made in (none yet: no engine reaches this number).
    mutable std::vector<UiDrawItem> kept_;
    std::unique_ptr<LayoutTape> tape_;
    mutable uint64_t keptStructure_ = ~uint64_t{0};
    std::map<int, Ref<Button>> held_;

    // What a pointer went down on besides a button: a scrollbar handle or a scroll view
    // it may drag.
    struct PointerDrag {
        Vec2 start{0, 0};
        Ref<Scrollbar> bar;
        float grab = 0.5f;
        Ref<ScrollRect> scroll;
        bool dragging = false;
    };
    void endPointerDrag(int pointerId);
    ScrollRect* scrollRectFor(const Object& hit) const;

    mutable std::vector<Ref<ScrollRect>> scrollRects_;
    std::map<int, PointerDrag> drags_;
};

}  // namespace rc
