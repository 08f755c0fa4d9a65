// Canvases register themselves on enable; the list holds weak handles, so a canvas freed
// without a disable (scene teardown) just drops out.
//
// The last draw list is kept with a tape of everything its walk read: the canvases in draw
// order and their frames, and for each object reached the liveness and hit flags of its
// components, whether each child is shown, what the child's frame is made of (its rect's
// fields, the count of its position syncs, its transform's version). Each entry names what
// it read, so a query re-reads the entries straight, without walking or laying out, and
// lays out again at the first difference or after any change of structure (which alone
// could free what the entries name). The walk's every choice follows from what it read,
// so while the entries stand it would go the same way: a kept list is always the one a
// new walk would make.

#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <glm/geometric.hpp>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace rc {

/// What a draw list was made from (see the top of the file), in lists by what was read.
struct LayoutTape {
    enum class Flags : uint8_t { Button, Image, Text, Scrollbar };
    struct Widget {
        const Component* component;
        Flags flags;
        uint8_t value;  // live, and (2) takes hits
    };
    struct Shown {
        const Object* object;
        bool value;  // active in the hierarchy and not destroyed
    };
    struct RectSeen {
        const RectTransform* rect;
        uint64_t value[6];  // its five fields' x and y, and its count of syncs
    };
    struct PoseSeen {
        const Transform* transform;
        uint64_t version;
    };
    std::vector<Widget> widgets;
    std::vector<Shown> shown;
    std::vector<RectSeen> rects;
    std::vector<PoseSeen> poses;
    std::vector<const Canvas*> canvases;
    std::vector<uint64_t> frames;  // the canvases' frames, word by word

    void clear() {
        widgets.clear();
        shown.clear();
        rects.clear();
        poses.clear();
        frames.clear();
    }
    static uint8_t flagsOf(const Component& c, Flags flags);
    static void read(const RectTransform& rt, uint64_t (&value)[6]);
    bool holds() const;
};

namespace {
bool isLive(const Component& c) {
    return c.isActiveAndEnabled() && !c.isDestroyed();
}

/// The component as a T when its class is T or derives from it. Every component class
/// carries its reflection table with the chain of its bases, so walking that chain gives
/// the answer of a dynamic_cast at a fraction of its cost (the draw list asks it of every
/// component of every widget, several times a frame).
template <class T>
const T* asType(const Component& c) {
    const TypeInfo* want = &T::type();
    for (const TypeInfo* t = &c.typeInfo(); t; t = t->base)
        if (t == want) return static_cast<const T*>(&c);
    return nullptr;
}

Scrollbar* grabbableScrollbarOn(const Object& o) {
    for (auto* bar : o.getComponents<Scrollbar>())
        if (isLive(*bar) && bar->interactable) return bar;
    return nullptr;
}

const Object* objectOf(const UiDrawItem& item) {
    if (item.image) return &item.image->object();
    if (item.text) return &item.text->object();
    if (item.scrollbar) return &item.scrollbar->object();
    return nullptr;
}

/// Sibling indices from the scene root down: orders canvases by hierarchy position.
std::vector<size_t> hierarchyKey(const Object& o) {
    std::vector<size_t> key;
    for (const Object* p = &o; p; p = p->parent()) key.push_back(p->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

/// What a component is to the draw list: one walk up its class's chain of bases answers
/// what asType() would for each widget class.
struct WidgetKind {
    bool button = false, image = false, text = false, scrollbar = false;
};
WidgetKind widgetKind(const Component& c) {
    // Asked of every component of every widget several times a frame, and a class's answer
    // never changes: the last answers are kept in a small table by the class's address.
    struct Slot {
        const TypeInfo* type = nullptr;
        WidgetKind kind;
    };
    thread_local Slot slots[64];
    const TypeInfo* const type = &c.typeInfo();
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return slot.kind;
    static const TypeInfo* const button = &Button::type();
    static const TypeInfo* const image = &Image::type();
    static const TypeInfo* const text = &Text::type();
    static const TypeInfo* const scrollbar = &Scrollbar::type();
    WidgetKind k;
    for (const TypeInfo* t = type; t; t = t->base) {
        k.button |= t == button;
        k.image |= t == image;
        k.text |= t == text;
        k.scrollbar |= t == scrollbar;
    }
    slot = {type, k};
    return k;
}

uint64_t bits(float a, float b) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return uint64_t{x} << 32 | y;
}
uint64_t bits(Vec2 v) {
    return bits(v.x, v.y);
}
uint64_t bits(Vec3 v) {
    return bits(v.x, v.y);
}

template <class Emit>
void frameWords(const UiFrame& f, Emit&& emit) {
    emit(reinterpret_cast<uintptr_t>(f.canvas));
    emit(bits(f.origin));
    emit(bits(f.scale));
    emit(bits(f.localMin));
    emit(bits(f.localSize));
    emit(bits(f.screenHeight, 0));
    emit(bits(f.screen.min));
    emit(bits(f.screen.max));
}

/// Enters what childFrame() reads of `child` besides its parent's frame.
void putChildInputs(const Object& child, LayoutTape& tape) {
    if (const auto* rt = child.getComponent<RectTransform>()) {
        LayoutTape::RectSeen seen{rt, {}};
        LayoutTape::read(*rt, seen.value);
        tape.rects.push_back(seen);
    }
    tape.poses.push_back({&child.transform(), child.transform().version()});
}

}  // namespace

uint8_t LayoutTape::flagsOf(const Component& c, Flags flags) {
    uint8_t v = isLive(c) ? 1 : 0;
    switch (flags) {
        case Flags::Button:
            break;
        case Flags::Image:
            v |= static_cast<const Image&>(c).raycastTarget ? 2 : 0;
            break;
        case Flags::Text:
            v |= static_cast<const Text&>(c).raycastTarget ? 2 : 0;
            break;
        case Flags::Scrollbar:
            v |= static_cast<const Scrollbar&>(c).interactable ? 2 : 0;
            break;
    }
    return v;
}

void LayoutTape::read(const RectTransform& rt, uint64_t (&value)[6]) {
    value[0] = bits(rt.anchorMin);
    value[1] = bits(rt.anchorMax);
    value[2] = bits(rt.pivot);
    value[3] = bits(rt.sizeDelta);
    value[4] = bits(rt.anchoredPosition);
    value[5] = rt.syncCount();
}

bool LayoutTape::holds() const {
    for (const Shown& s : shown)
        if ((s.object->activeInHierarchy() && !s.object->isDestroyed()) != s.value) return false;
    for (const PoseSeen& p : poses)
        if (p.transform->version() != p.version) return false;
    for (const Widget& w : widgets)
        if (flagsOf(*w.component, w.flags) != w.value) return false;
    for (const RectSeen& r : rects) {
        uint64_t now[6];
        read(*r.rect, now);
        if (!std::equal(now, now + 6, r.value)) return false;
    }
    return true;
}

namespace {

void visit(const Object& o, const UiFrame& f, const Button* button, std::vector<UiDrawItem>& out,
           LayoutTape& tape) {
    const auto components = o.components();
    // The object's own live button comes first, wherever it stands among its components;
    // the kinds found on the way are kept for the graphics below.
    constexpr size_t kKept = 16;
    WidgetKind kinds[kKept];
    const Button* own = nullptr;
    for (size_t i = 0; i < components.size(); ++i) {
        const Component& c = *components[i];
        const WidgetKind k = widgetKind(c);
        if (i < kKept) kinds[i] = k;
        // Only a button's liveness and a graphic's liveness and hit flag are read of any
        // component.
        if (k.button || k.image || k.text || k.scrollbar) {
            const auto flags = k.image       ? LayoutTape::Flags::Image
                               : k.text      ? LayoutTape::Flags::Text
                               : k.scrollbar ? LayoutTape::Flags::Scrollbar
                                             : LayoutTape::Flags::Button;
            tape.widgets.push_back({&c, flags, LayoutTape::flagsOf(c, flags)});
        }
        if (!own && k.button && static_cast<const Button&>(c).live())
            own = static_cast<const Button*>(&c);
    }
    if (own) button = own;
    if (!f.screen.empty()) {
        const float scale = std::abs(f.scale.y);
        for (size_t i = 0; i < components.size(); ++i) {
            const Component& c = *components[i];
            const WidgetKind k = i < kKept ? kinds[i] : widgetKind(c);
            if (!(k.image || k.text || k.scrollbar) || !isLive(c)) continue;
            UiDrawItem item;
            if (k.image) {
                const auto* img = static_cast<const Image*>(&c);
                item.image = img;
                item.hitTarget = img->raycastTarget;
            } else if (k.text) {
                const auto* txt = static_cast<const Text*>(&c);
                item.text = txt;
                item.hitTarget = txt->raycastTarget;
            } else {
                const auto* bar = static_cast<const Scrollbar*>(&c);
                item.scrollbar = bar;
                item.hitTarget = bar->interactable;  // its handle can be dragged
            }
            item.button = button;
            item.canvas = f.canvas;
            item.rect = f.screen;
            item.scale = scale;
            out.push_back(item);
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        const Object* child = o.child(i);
        if (!child) continue;
        const bool shown = child->activeInHierarchy() && !child->isDestroyed();
        tape.shown.push_back({child, shown});
        if (!shown) continue;
        putChildInputs(*child, tape);
        const UiFrame cf = childFrame(f, *child);
        // A zero scale hides the whole subtree; a zero size hides only the object's own
        // graphics (panels of size 0 often hold children laid out around their pivot).
        if (cf.scale.x == 0 || cf.scale.y == 0) continue;
        visit(*child, cf, button, out, tape);
    }
}
/// The front-most hit target at `point` in the subtree of `o`, walked in the reverse of
/// visit()'s order: the children last to first, then the object's own graphics (which share
/// its rect and its button). True when one is found; `button` is then the one it belongs
/// to.
bool frontHit(const Object& o, const UiFrame& f, const Button*& button, Vec2 point) {
    const auto components = o.components();
    for (const auto& c : components) {
        const WidgetKind k = widgetKind(*c);
        if (k.button && static_cast<const Button&>(*c).live()) {
            button = static_cast<const Button*>(c.get());
            break;
        }
    }
    for (size_t i = o.childCount(); i-- > 0;) {
        const Object* child = o.child(i);
        if (!child || !child->activeInHierarchy() || child->isDestroyed()) continue;
        const UiFrame cf = childFrame(f, *child);
        if (cf.scale.x == 0 || cf.scale.y == 0) continue;
        const Button* inner = button;
        if (frontHit(*child, cf, inner, point)) {
            button = inner;
            return true;
        }
    }
    if (f.screen.empty() || !f.screen.contains(point)) return false;
    for (const auto& c : components) {
        const WidgetKind k = widgetKind(*c);
        if (!(k.image || k.text || k.scrollbar) || !isLive(*c)) continue;
        const bool hitTarget = k.image  ? static_cast<const Image&>(*c).raycastTarget
                               : k.text ? static_cast<const Text&>(*c).raycastTarget
                                        : static_cast<const Scrollbar&>(*c).interactable;
        if (hitTarget) return true;
    }
    return false;
}
}  // namespace

UiSystem::UiSystem(Engine& engine, Vec2 screenSize)
    : engine_(engine), screen_(screenSize), tape_(std::make_unique<LayoutTape>()) {
    std::vector<Object*> stack;
    for (const auto& r : engine_.roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        for (auto* c : o->getComponents<Canvas>())
            if (isLive(*c)) addCanvas(*c);
        for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
    }
}

UiSystem::~UiSystem() = default;

void UiSystem::addCanvas(Canvas& canvas) {
    for (const auto& r : canvases_)
        if (r.get() == &canvas) return;
    canvases_.push_back(canvas.refAs<Canvas>());
}

void UiSystem::removeCanvas(const Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.get() == &canvas; });
}

void UiSystem::prune() const {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return r.isNull(); });
    std::erase_if(scrollRects_, [](const Ref<ScrollRect>& r) { return r.isNull(); });
}

void UiSystem::addScrollRect(ScrollRect& scrollRect) {
    for (const auto& r : scrollRects_)
        if (r.get() == &scrollRect) return;
    scrollRects_.push_back(scrollRect.refAs<ScrollRect>());
}

void UiSystem::removeScrollRect(const ScrollRect& scrollRect) {
    std::erase_if(scrollRects_, [&](const Ref<ScrollRect>& r) { return r.get() == &scrollRect; });
}

ScrollRect* UiSystem::scrollRectFor(const Object& hit) const {
    prune();
    for (const Object* o = &hit; o; o = o->parent()) {
        for (const auto& r : scrollRects_) {
            ScrollRect* s = r.get();
            if (!s || !isLive(*s)) continue;
            const RectTransform* content = s->content.get();
            if (&s->object() == o || (content && &content->object() == o)) return s;
        }
    }
    return nullptr;
}

std::vector<const Canvas*> UiSystem::canvases() const {
    std::vector<const Canvas*> out;
    canvases(out);
    return out;
}

void UiSystem::canvases(std::vector<const Canvas*>& out) const {
    prune();
    // A canvas's place in the hierarchy changes only with the structure; its order and
    // liveness are read on every call.
    if (keysVersion_ != engine_.structureVersion()) {
        keys_.clear();
        keysVersion_ = engine_.structureVersion();
    }
    // (canvas, index of its key in keys_)
    std::vector<std::pair<const Canvas*, size_t>>& list = sortScratch_;
    list.clear();
    for (const auto& r : canvases_) {
        const Canvas* c = r.get();
        if (!c || !isLive(*c) || !c->isRootCanvas()) continue;
        size_t k = 0;
        while (k < keys_.size() && keys_[k].canvas != c) ++k;
        if (k == keys_.size()) keys_.push_back({c, hierarchyKey(c->object())});
        list.emplace_back(c, k);
    }
    std::stable_sort(list.begin(), list.end(), [this](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return keys_[a.second].key < keys_[b.second].key;
    });
    out.clear();
    for (const auto& e : list) out.push_back(e.first);
}

void UiSystem::layOut() const {
    LayoutTape& tape = *tape_;
    kept_.clear();
    tape.clear();
    canvases(tape.canvases);
    for (const Canvas* c : tape.canvases) {
        const UiFrame f = canvasFrame(*c);
        frameWords(f, [&](uint64_t w) { tape.frames.push_back(w); });
        if (!f.canvas || f.scale.x == 0 || f.scale.y == 0) continue;
        visit(c->object(), f, nullptr, kept_, tape);
    }
    keptStructure_ = engine_.structureVersion();
}

bool UiSystem::keptListHolds() const {
    if (keptStructure_ != engine_.structureVersion()) return false;
    LayoutTape& tape = *tape_;
    canvases(drawnCanvases_);
    if (drawnCanvases_ != tape.canvases) return false;
    size_t at = 0;
    bool same = true;
    for (const Canvas* c : drawnCanvases_)
        frameWords(canvasFrame(*c), [&](uint64_t w) { same = same && tape.frames[at++] == w; });
    return same && tape.holds();
}

void UiSystem::drawList(std::vector<UiDrawItem>& out) const {
    if (!keptListHolds()) layOut();
    out = kept_;
}

std::vector<UiDrawItem> UiSystem::drawList() const {
    std::vector<UiDrawItem> out;
    drawList(out);
    return out;
}

Button* UiSystem::buttonAt(Vec2 point) const {
    if (keptListHolds()) return buttonAt(kept_, point);
    // What buttonAt(drawList(), point) answers, from the front-most hit target alone.
    canvases(drawnCanvases_);
    for (size_t i = drawnCanvases_.size(); i-- > 0;) {
        const Canvas* c = drawnCanvases_[i];
        const UiFrame f = canvasFrame(*c);
        if (!f.canvas || f.scale.x == 0 || f.scale.y == 0) continue;
        const Button* button = nullptr;
        if (!frontHit(c->object(), f, button, point)) continue;
        if (button && button->interactable) return const_cast<Button*>(button);
        return nullptr;  // a picture or a non-interactable button covers the point
    }
    return nullptr;
}

Button* UiSystem::buttonAt(const std::vector<UiDrawItem>& items, Vec2 point) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->hitTarget || !it->rect.contains(point)) continue;
        if (it->button && it->button->interactable) return const_cast<Button*>(it->button);
        return nullptr;  // a picture or a non-interactable button covers the point
    }
    return nullptr;
}

bool UiSystem::canReach(const Button& button) const {
    const std::vector<UiDrawItem> items = drawList();
    for (const auto& item : items)
        if (item.button == &button && item.hitTarget &&
            buttonAt(items, item.rect.center()) == &button)
            return true;
    return false;
}

Button* UiSystem::heldButton(int pointerId) const {
    auto it = held_.find(pointerId);
    return it == held_.end() ? nullptr : it->second.get();
}

Button* UiSystem::pointerDown(Vec2 point, int pointerId) {
    return pointerDown(point, pointerId, drawList());
}

Button* UiSystem::pointerDown(Vec2 point, int pointerId, const std::vector<UiDrawItem>& items) {
    // A down without the up of the last one (a lost touch): end that hold first.
    if (auto it = held_.find(pointerId); it != held_.end()) {
        Ref<Button> previous = it->second;
        held_.erase(it);
        if (Button* b = previous.get()) b->release();
    }
    endPointerDrag(pointerId);

    // What the front-most hit target is: a scrollbar takes the pointer for its handle;
    // anything inside a scroll view may become a drag of it.
    const Object* hit = nullptr;
    for (auto it = items.rbegin(); it != items.rend() && !hit; ++it)
        if (it->hitTarget && it->rect.contains(point)) hit = objectOf(*it);
    if (hit) {
        if (Scrollbar* bar = grabbableScrollbarOn(*hit)) {
            const Rect rect = layoutOf(bar->object()).screen;
            PointerDrag d;
            d.start = point;
            d.bar = bar->refAs<Scrollbar>();
            d.grab = bar->grabPoint(rect, point);
            drags_[pointerId] = d;
            bar->dragTo(rect, point, d.grab);
            return nullptr;
        }
        if (ScrollRect* scroll = scrollRectFor(*hit)) {
            PointerDrag d;
            d.start = point;
            d.scroll = scroll->refAs<ScrollRect>();
            drags_[pointerId] = d;
        }
    }
    // Nothing has run since the list was made, so it still says what the point hits.
    Button* b = buttonAt(items, point);
    if (!b) return nullptr;
    Ref<Button> ref = b->refAs<Button>();
    held_[pointerId] = ref;
    b->press();
    return ref.get();
}

bool UiSystem::pointerMove(Vec2 point, int pointerId) {
    auto it = drags_.find(pointerId);
    if (it == drags_.end()) return false;
    PointerDrag& d = it->second;
    if (Scrollbar* bar = d.bar.get()) {
        if (!isLive(*bar) || !bar->interactable) return false;
        bar->dragTo(layoutOf(bar->object()).screen, point, d.grab);
        return true;
    }
    ScrollRect* scroll = d.scroll.get();
    if (!scroll || !isLive(*scroll)) return false;
    if (!d.dragging) {
        if (glm::length(point - d.start) < kDragThreshold) return false;
        d.dragging = true;
        // The press becomes a drag: the button lets go and will not be clicked.
        if (auto h = held_.find(pointerId); h != held_.end()) {
            Ref<Button> held = h->second;
            held_.erase(h);
            if (Button* b = held.get()) b->release();
        }
        scroll->beginDrag(d.start);
    }
    scroll->dragTo(point);
    return true;
}

ScrollRect* UiSystem::draggedScrollRect(int pointerId) const {
    auto it = drags_.find(pointerId);
    if (it == drags_.end() || !it->second.dragging) return nullptr;
    return it->second.scroll.get();
}

Scrollbar* UiSystem::heldScrollbar(int pointerId) const {
    auto it = drags_.find(pointerId);
    return it == drags_.end() ? nullptr : it->second.bar.get();
}

bool UiSystem::holdsPointer(int pointerId) const {
    return heldButton(pointerId) || drags_.count(pointerId) > 0;
}

void UiSystem::endPointerDrag(int pointerId) {
    auto it = drags_.find(pointerId);
    if (it == drags_.end()) return;
    const PointerDrag d = it->second;
    drags_.erase(it);
    if (ScrollRect* scroll = d.scroll.get(); scroll && d.dragging) scroll->endDrag();
}

Button* UiSystem::pointerUp(Vec2 point, int pointerId) {
    if (held_.find(pointerId) == held_.end()) {
        endPointerDrag(pointerId);
        return nullptr;
    }
    return releaseHeld(pointerId, buttonAt(point));
}

Button* UiSystem::pointerUp(Vec2 point, int pointerId, const std::vector<UiDrawItem>& items) {
    return releaseHeld(pointerId, buttonAt(items, point));
}

Button* UiSystem::releaseHeld(int pointerId, const Button* under) {
    endPointerDrag(pointerId);
    auto it = held_.find(pointerId);
    if (it == held_.end()) return nullptr;
    Ref<Button> held = it->second;
    held_.erase(it);
    // Hit-tested before the release runs, as the click belongs to where the pointer went
    // up, not to what the release handler changes.
    const bool over = under == held.get();
    if (Button* b = held.get()) b->release();
    Button* b = held.get();
    if (!b || !over || !b->click()) return nullptr;
    return held.get();
}

void UiSystem::sceneUnloading() {
    held_.clear();
    drags_.clear();
}

}  // namespace rc
