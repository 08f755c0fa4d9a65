// The content is moved through its RectTransform (anchored position, then sync), so its
// transform and everything that reads world positions follow at once. Geometry is taken
// from the layout in screen pixels and turned into the content parent's reference pixels
// by that parent's scale, so scaled panels scroll as far as they look.

#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace rc {

namespace {
// Drags that end up this close to where they should be are left alone (pixels).
constexpr float kSlack = 1e-3f;
// Coasting slower than this stops (reference pixels per second).
constexpr float kRestSpeed = 1.0f;

Vec2 yUp(const UiFrame& f, Vec2 screenMin, Vec2 screenMax, Vec2& size) {
    size = screenMax - screenMin;
    return Vec2(screenMin.x, f.screenHeight - screenMax.y);
}
}  // namespace

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .optional()
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .optional()
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .optional()
        .field("clamped", &ScrollRect::clamped)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .method("DragBy", &ScrollRect::DragBy);
}

bool ScrollRect::geometry(Geometry& g) const {
    const RectTransform* c = content.get();
    if (!c || !c->object().parent()) return false;
    // The content's frame is its parent's laid out one step further (the parent lies on
    // the content's way up to the canvas), and the viewport is most often that parent: one
    // walk up gives all three.
    const Object& parent = *c->object().parent();
    const UiFrame pf = layoutOf(parent);
    if (!pf.canvas || !(pf.scale.x > 0) || !(pf.scale.y > 0)) return false;
    const UiFrame cf = childFrame(pf, c->object());
    const Object& viewObject = viewport.get() ? viewport->object() : object();
    const UiFrame vf = &viewObject == &parent ? pf : layoutOf(viewObject);
    if (!cf.canvas || !vf.canvas) return false;
    g.pixelsPerUnit = pf.scale;
    g.contentMin = yUp(cf, cf.screen.min, cf.screen.max, g.contentSize);
    g.viewMin = yUp(vf, vf.screen.min, vf.screen.max, g.viewSize);
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Geometry g;
    if (!geometry(g)) return Vec2(0, 0);
    Vec2 n(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = g.contentSize[axis] - g.viewSize[axis];
        if (room > 0) n[axis] = (g.viewMin[axis] - g.contentMin[axis]) / room;
    }
    return n;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    Geometry g;
    if (!geometry(g)) return;
    Vec2 move(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = g.contentSize[axis] - g.viewSize[axis];
        if (room > 0) move[axis] = g.viewMin[axis] - position[axis] * room - g.contentMin[axis];
    }
    if (move != Vec2(0, 0)) moveContent(move);
}

void ScrollRect::moveContent(Vec2 pixels) {
    RectTransform* c = content.get();
    Geometry g;
    if (!c || !geometry(g)) return;
    const Vec2 to = c->currentAnchoredPosition() + pixels / g.pixelsPerUnit;
    c->anchoredPosition.x = to.x;
    c->anchoredPosition.y = to.y;
    c->sync();
}

Vec2 ScrollRect::clampContent() {
    Geometry g;
    if (!geometry(g)) return Vec2(0, 0);
    const bool on[2] = {horizontal, vertical};
    Vec2 move(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        if (!on[axis]) continue;
        const float room = g.contentSize[axis] - g.viewSize[axis];
        const float offset = g.viewMin[axis] - g.contentMin[axis];  // room scrolled so far
        float want = offset;
        if (room <= 0)
            want = 0;
        else if (offset < 0)
            want = 0;
        else if (offset > room)
            want = room;
        if (std::abs(want - offset) > kSlack) move[axis] = offset - want;
    }
    if (move != Vec2(0, 0)) moveContent(move);
    return move;
}

void ScrollRect::updateScrollbars() {
    Geometry g;
    const bool laidOut = geometry(g);
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    float* seen[2] = {&seenH_, &seenV_};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) {
            *seen[axis] = -1;
            continue;
        }
        if (laidOut) {
            const float room = g.contentSize[axis] - g.viewSize[axis];
            if (room > 0) {
                bar->setSize(g.viewSize[axis] / g.contentSize[axis]);
                bar->setValue((g.viewMin[axis] - g.contentMin[axis]) / room);
            } else {
                bar->setSize(1);
                bar->setValue(0);
            }
        }
        *seen[axis] = bar->value();
    }
}

void ScrollRect::beginDrag(Vec2 pointerStart) {
    RectTransform* c = content.get();
    if (!c) return;
    dragging_ = true;
    pointerStart_ = pointerStart;
    contentStart_ = c->currentAnchoredPosition();
    velocity_ = Vec2(0, 0);
}

void ScrollRect::dragTo(Vec2 pointer) {
    RectTransform* c = content.get();
    Geometry g;
    if (!dragging_ || !c || !geometry(g)) return;
    const Vec2 pixels(pointer.x - pointerStart_.x, pointerStart_.y - pointer.y);  // y up
    const Vec2 now = c->currentAnchoredPosition();
    const Vec2 target = contentStart_ + pixels / g.pixelsPerUnit;
    const Vec2 to(horizontal ? target.x : now.x, vertical ? target.y : now.y);
    c->anchoredPosition.x = to.x;
    c->anchoredPosition.y = to.y;
    c->sync();
    if (clamped) clampContent();
}

void ScrollRect::endDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = Vec2(0, 0);
}

void ScrollRect::DragBy(float dx, float dy) {
    auto* ui = engine().findSystem<UiSystem>();
    if (!ui) return;
    const Rect r = layoutOf(object()).screen;
    if (r.empty()) return;
    const Vec2 from = r.center(), by(dx, dy);
    constexpr int kSteps = 4;
    ui->pointerDown(from, UiSystem::kToolPointer);
    for (int k = 1; k <= kSteps; ++k)
        ui->pointerMove(from + by * (static_cast<float>(k) / kSteps), UiSystem::kToolPointer);
    ui->pointerUp(from + by, UiSystem::kToolPointer);
}

void ScrollRect::onEnable() {
    dragging_ = false;
    velocity_ = Vec2(0, 0);
    haveLast_ = false;
    seenH_ = seenV_ = -1;
    if (auto* ui = engine().findSystem<UiSystem>()) ui->addScrollRect(*this);
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = Vec2(0, 0);
    if (auto* ui = engine().findSystem<UiSystem>()) ui->removeScrollRect(*this);
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content.get();
    Geometry g;
    if (!c || !geometry(g)) {
        haveLast_ = false;
        return;
    }
    const float dt = engine().time().unscaledDeltaTime();

    // 1. A scrollbar moved by someone else (a player's drag, a script) leads.
    bool barLed = false;
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    const float seen[2] = {seenH_, seenV_};
    Vec2 wanted = normalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (bars[axis] && seen[axis] >= 0 && bars[axis]->value() != seen[axis]) {
            wanted[axis] = bars[axis]->value();
            velocity_[axis] = 0;
            barLed = true;
        }
    }
    if (barLed && !dragging_) setNormalizedPosition(wanted);

    // 2. Coasting after a drag.
    if (!dragging_ && inertia && velocity_ != Vec2(0, 0) && dt > 0) {
        moveContent(velocity_ * dt * g.pixelsPerUnit);
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);  // never speeds up
        if (glm::length(velocity_) < kRestSpeed) velocity_ = Vec2(0, 0);
    }

    // 3. Held inside the viewport; an edge stops the coast.
    if (clamped) {
        const Vec2 moved = clampContent();
        if (moved.x != 0) velocity_.x = 0;
        if (moved.y != 0) velocity_.y = 0;
    }

    // While dragging, the speed the content is moving at, smoothed over a few frames.
    const Vec2 now = c->currentAnchoredPosition();
    if (dragging_ && haveLast_ && dt > 0) {
        Vec2 measured = (now - lastContent_) / dt;
        if (!horizontal) measured.x = 0;
        if (!vertical) measured.y = 0;
        velocity_ = glm::mix(velocity_, measured, std::min(dt * 10.0f, 1.0f));
    }
    lastContent_ = now;
    haveLast_ = true;

    // 4. The scrollbars follow the content.
    updateScrollbars();
}

}  // namespace rc
