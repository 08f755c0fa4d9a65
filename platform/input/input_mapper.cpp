#include "platform/input/input_mapper.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/physics/walker_controller.h"
#include "platform/services/advertising.h"
#include "platform/services/back_key.h"
#include "platform/services/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace rc {

namespace {

// The on-screen buttons an action stands for, tried in order; only one of each group
// shows at a time (each vehicle kind has its own tool buttons).
std::vector<const char*> buttonNames(Action a) {
    static const std::vector<const char*> names[static_cast<size_t>(Action::Count)] = {
        {"Accelerator"},                                                    // Accelerate
        {"Brake"},                                                          // Brake
        {"Left"},                                                           // SteerLeft
        {"Right"},                                                          // SteerRight
        {},                                                                 // Handbrake
        {"DoorButton"},                                                     // Door
        {"PauseButton", "Resume"},                                          // Pause
        {"BedUp", "BladeUp", "LiftUp", "RollerUp", "CrusherUp"},            // ToolUp
        {"BedDown", "BladeDown", "LiftDown", "RollerDown", "CrusherDown"},  // ToolDown
        {},
        {},              // the arm stick
        {"SwingLeft"},   // ArmLeft: the excavator swings by its buttons
        {"SwingRight"},  // ArmRight
        {},
        {},             // the bucket stick
        {"CrusherOn"},  // Crusher
        {"ChuteOpen"},  // Chute
        {},
        {},
        {},  // menu keys
    };
    return names[static_cast<size_t>(a)];
}

}  // namespace

bool isDrivingControl(const std::string& name) {
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        for (size_t a = 0; a < static_cast<size_t>(Action::Count); ++a)
            for (const char* n : buttonNames(static_cast<Action>(a))) all.insert(n);
        all.erase("Resume");  // the pause dialog's own button
        return all;
    }();
    return names.count(name) > 0;
}

namespace {

// The buttons of the menus and dialogs a finger could press now, in tree order (a
// dialog's first button is its default).
std::vector<Button*> focusable(Engine& engine) {
    std::vector<Button*> found;
    auto* ui = engine.findSystem<UiSystem>();
    if (!ui) return found;
    auto visit = [&](auto&& self, Object& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (auto* b = o.getComponent<Button>();
            b && b->acceptsInput() && !isDrivingControl(o.name()) && ui->canReach(*b))
            found.push_back(b);
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) visit(visit, *root);
    return found;
}

// The sponsor overlay covers the game; only its own close button answers.
bool sponsorShows(Engine& engine) {
    auto* ads = engine.findSystem<Advertising>();
    return ads && ads->overlay().visible();
}

// A button a finger could press now: live, interactable and not covered.
Button* reachableButton(Engine& engine, const char* name) {
    Object* o = engine.find(name);
    if (!o) return nullptr;
    Button* b = o->getComponent<Button>();
    if (!b || !b->acceptsInput()) return nullptr;
    auto* ui = engine.findSystem<UiSystem>();
    return ui && ui->canReach(*b) ? b : nullptr;
}

bool heldOnScreen(Engine& engine, const char* name) {
    Object* o = engine.find(name);
    if (!o) return false;
    const Button* b = o->getComponent<Button>();
    return b && b->live() && b->pressed();
}

Rect rectOf(const Object& o) {
    const auto* rt = o.getComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

// The frontmost stick or steering wheel under a point, walking active objects.
Object* grabbableAt(Engine& engine, Vec2 p, bool& wheel) {
    Object* found = nullptr;
    auto visit = [&](auto&& self, Object& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (auto* j = o.getComponent<Joystick>(); j && j->shown() && rectOf(o).contains(p)) {
            found = &o;
            wheel = false;
        }
        // A button drawn with the wheel's picture (the settings' steering switch) is a
        // button, not a wheel.
        if (auto* img = o.getComponent<Image>();
            img && img->isActiveAndEnabled() && img->sprite == "control_wheel" &&
            !o.getComponent<Button>() && rectOf(o).contains(p)) {
            found = &o;
            wheel = true;
        }
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) visit(visit, *root);
    return found;
}

}  // namespace

void InputMapper::setAction(Engine& engine, Action action, bool down) {
    note(InputEvent::Kind::Action, [&](InputEvent& e) {
        e.action = static_cast<int>(action);
        e.down = down;
    });
    const auto i = static_cast<size_t>(action);
    if (held_[i] == down) return;
    held_[i] = down;
    keysDrive_ = true;
    if (down && sponsorShows(engine)) return;  // the overlay covers every button
    if (down && navigate(engine, action)) return;
    if (down) {
        for (const char* name : buttonNames(action)) {
            if (Button* b = reachableButton(engine, name)) {
                b->press();
                keyButtons_[i] = b->object().ref();
                break;
            }
        }
    } else if (Object* o = keyButtons_[i].get()) {
        keyButtons_[i] = {};
        if (Button* b = o->getComponent<Button>()) {
            const bool over = b->acceptsInput();
            b->release();
            // A key let go over its button is a tap, as a finger lifted on it would be.
            if (over && b->acceptsInput()) b->click();
        }
    }
}

Object* InputMapper::focused(Engine& engine) {
    if (sponsorShows(engine)) return nullptr;
    const std::vector<Button*> items = focusable(engine);
    if (items.empty()) return nullptr;
    for (Button* b : items)
        if (&b->object() == focus_.get()) return focus_.get();
    focus_ = items.front()->object().ref();  // a new dialog: its default button
    return focus_.get();
}

bool InputMapper::navigate(Engine& engine, Action action) {
    Object* current = focused(engine);
    if (!current) return false;
    const auto i = static_cast<size_t>(action);
    switch (action) {
        case Action::Confirm:
        case Action::Handbrake:  // Space
        case Action::Door:       // the gamepad's A
            if (Button* b = current->getComponent<Button>(); b && b->press())
                keyButtons_[i] = current->ref();
            return true;
        default:
            break;
    }
    const std::vector<Button*> items = focusable(engine);
    auto indexOf = [&](Object* o) {
        for (size_t k = 0; k < items.size(); ++k)
            if (&items[k]->object() == o) return k;
        return size_t{0};
    };
    const size_t at = indexOf(current);
    if (action == Action::FocusNext || action == Action::FocusPrev) {
        const size_t n = items.size();
        const size_t next = action == Action::FocusNext ? (at + 1) % n : (at + n - 1) % n;
        focus_ = items[next]->object().ref();
        return true;
    }
    Vec2 dir{0, 0};
    switch (action) {
        case Action::Accelerate:
        case Action::ArmUp:
            dir = {0, -1};
            break;
        case Action::Brake:
        case Action::ArmDown:
            dir = {0, 1};
            break;
        case Action::SteerLeft:
        case Action::ArmLeft:
            dir = {-1, 0};
            break;
        case Action::SteerRight:
        case Action::ArmRight:
            dir = {1, 0};
            break;
        default:
            return false;  // the other keys keep their own meaning
    }
    // The nearest button that way, favouring those straight ahead over those aside.
    const Vec2 from = rectOf(*current).center();
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : items) {
        const Vec2 d = rectOf(b->object()).center() - from;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead <= 1.0f) continue;
        const float aside = std::abs(d.x * dir.y - d.y * dir.x);
        const float score = ahead + 2.0f * aside;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    if (best) focus_ = best->object().ref();
    return true;
}

void InputMapper::setAnalog(float steer, float throttle, float brake) {
    note(InputEvent::Kind::Analog, [&](InputEvent& e) { e.value = {steer, throttle, brake}; });
    auto clean = [](float v, float lo) {
        return std::isfinite(v) ? std::clamp(v, lo, 1.0f) : 0.0f;
    };
    analogSteer_ = clean(steer, -1), analogThrottle_ = clean(throttle, 0),
    analogBrake_ = clean(brake, 0);
    if (analogSteer_ != 0 || analogThrottle_ != 0 || analogBrake_ != 0) keysDrive_ = true;
}

void InputMapper::back(Engine& engine) {
    note(InputEvent::Kind::Back, [](InputEvent&) {});
    keysDrive_ = true;
    if (auto* b = engine.findSystem<BackKey>()) b->press();
    // In a mission the back key pauses, and on the pause or settings dialog goes back.
    const bool dialog = !focusable(engine).empty();
    for (const char* name : {"PauseButton", "Resume", "Back"}) {
        if (dialog && std::string(name) == "PauseButton") continue;
        if (Button* b = reachableButton(engine, name)) {
            b->click();
            break;
        }
    }
}

bool InputMapper::pointerDown(Engine& engine, Vec2 p, int pointerId, Rect adClose) {
    note(InputEvent::Kind::PointerDown, [&](InputEvent& e) {
        e.at = p;
        e.pointer = pointerId;
        e.adClose = adClose;
    });
    keysDrive_ = false;
    if (auto* ads = engine.findSystem<Advertising>(); ads && ads->overlay().visible()) {
        // The sponsor overlay covers the game: only its close button answers.
        if (adClose.contains(p)) ads->closeOverlay();
        return true;
    }
    bool wheel = false;
    if (Object* o = grabbableAt(engine, p, wheel)) {
        const Rect r = rectOf(*o);
        Grab g;
        g.kind = wheel ? Grab::Kind::Wheel : Grab::Kind::Stick;
        g.object = o->ref();
        g.centre = r.center();
        g.radius = std::max(1.0f, std::min(r.width(), r.height()) * 0.5f);
        g.start = p;
        grabs_[pointerId] = g;
        movePointer(engine, p, pointerId);
        return true;
    }
    auto* ui = engine.findSystem<UiSystem>();
    return ui && ui->pointerDown(p, pointerId);
}

void InputMapper::pointerMove(Engine& engine, Vec2 p, int pointerId) {
    note(InputEvent::Kind::PointerMove, [&](InputEvent& e) {
        e.at = p;
        e.pointer = pointerId;
    });
    movePointer(engine, p, pointerId);
}

void InputMapper::movePointer(Engine& engine, Vec2 p, int pointerId) {
    auto it = grabs_.find(pointerId);
    if (it == grabs_.end()) {
        // Scrollbar handles and scroll views follow a held pointer.
        if (auto* ui = engine.findSystem<UiSystem>()) ui->pointerMove(p, pointerId);
        return;
    }
    const Grab& g = it->second;
    Object* o = g.object.get();
    if (!o) return;
    const Vec2 d = (p - g.centre) / g.radius;
    if (g.kind == Grab::Kind::Stick) {
        if (auto* j = o->getComponent<Joystick>()) j->setAxes(d.x, -d.y);
    } else {
        wheel_ = std::clamp((p.x - g.start.x) / g.radius, -1.0f, 1.0f);
    }
}

void InputMapper::pointerUp(Engine& engine, Vec2 p, int pointerId) {
    note(InputEvent::Kind::PointerUp, [&](InputEvent& e) {
        e.at = p;
        e.pointer = pointerId;
    });
    if (auto it = grabs_.find(pointerId); it != grabs_.end()) {
        if (Object* o = it->second.object.get()) {
            if (auto* j = o->getComponent<Joystick>(); j && it->second.kind == Grab::Kind::Stick)
                j->release();
        }
        if (it->second.kind == Grab::Kind::Wheel) wheel_ = 0;
        grabs_.erase(it);
        return;
    }
    if (auto* ui = engine.findSystem<UiSystem>()) ui->pointerUp(p, pointerId);
}

void InputMapper::scroll(Engine& engine, Vec2 p, float notches) {
    note(InputEvent::Kind::Scroll, [&](InputEvent& e) {
        e.at = p;
        e.value = {notches, 0, 0};
    });
    keysDrive_ = false;
    if (!std::isfinite(notches) || notches == 0) return;
    // The innermost live scroll view under the point.
    ScrollRect* view = nullptr;
    auto visit = [&](auto&& self, Object& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (auto* s = o.getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) {
            const auto* vp = s->viewport.get();
            const Rect r = vp ? vp->screenRect() : rectOf(o);
            if (r.contains(p)) view = s;
        }
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) visit(visit, *root);
    if (!view) return;
    // A notch moves the content by a twenty-fifth of the way (a card of the mission strip),
    // as far as it goes.
    constexpr float kNotch = 0.04f;
    Vec2 at = view->normalizedPosition();
    if (view->horizontal && !view->vertical)
        at.x = std::clamp(at.x - notches * kNotch, 0.0f, 1.0f);
    else
        at.y = std::clamp(at.y + notches * kNotch, 0.0f, 1.0f);
    view->setNormalizedPosition(at);
}

Joystick* walkerStick(Engine& engine, const Object& walker) {
    Joystick* stick = nullptr;
    auto visit = [&](auto&& self, Object& o) -> void {
        if (stick || !o.activeInHierarchy()) return;
        if (auto* j = o.getComponent<Joystick>();
            j && j->isActiveAndEnabled() && j->target.get() == &walker)
            stick = j;
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) visit(visit, *root);
    return stick;
}

void steerWalker(Engine& engine, float forward, float turn) {
    Object* walker = engine.findWithTag("Player");
    if (!walker) return;
    auto* wc = walker->getComponent<WalkerController>();
    if (!wc || !wc->isActiveAndEnabled()) return;
    // The on-foot stick that turns the walker steers it too.
    if (const Joystick* stick = walkerStick(engine, *walker)) {
        forward += stick->vertical;
        turn += stick->horizontal;
    }
    wc->forwardInput = std::clamp(forward, -1.0f, 1.0f);
    wc->turnInput = std::clamp(turn, -1.0f, 1.0f);
}

void InputMapper::keyStick(Engine& engine, const char* name, float h, float v, bool& active) {
    Object* o = engine.find(name);
    Joystick* j = o ? o->getComponent<Joystick>() : nullptr;
    for (const auto& [id, g] : grabs_)
        if (g.object.get() == o) return;  // a finger holds it
    if (h != 0 || v != 0) {
        if (j && j->shown()) j->setAxes(h, v);
        active = true;
    } else if (active) {
        if (j) j->release();
        active = false;
    }
}

void InputMapper::driveVehicle(Engine& engine) {
    Object* vehicle = followedVehicle(engine);
    if (vehicle != vehicle_.get()) {
        // A hand-over: the vehicle left behind keeps no throttle or steering of ours.
        if (Object* old = vehicle_.get())
            if (auto* dc = old->getComponent<DrivingController>())
                dc->throttleInput = dc->steerInput = 0;
        vehicle_ = vehicle ? vehicle->ref() : Ref<Object>{};
        lastThrottle_ = lastSteer_ = lastBrake_ = lastHandbrake_ = 0;
    }
    if (!vehicle) return;
    auto* dc = vehicle->getComponent<DrivingController>();
    if (!dc) return;
    const bool gas = held(Action::Accelerate) || heldOnScreen(engine, "Accelerator");
    const bool brake = held(Action::Brake) || heldOnScreen(engine, "Brake");
    const bool right = held(Action::SteerRight) || heldOnScreen(engine, "Right");
    const bool left = held(Action::SteerLeft) || heldOnScreen(engine, "Left");
    // Both sides at once: the side pressed last keeps steering, as the on-screen buttons'
    // own driving does, so the last value written stands.
    const float keys = left && right ? lastSteer_ : (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    const float steer = std::clamp(keys + analogSteer_ + wheel_, -1.0f, 1.0f);
    const float throttle = std::max(gas ? 1.0f : 0.0f, analogThrottle_);
    const float brakeIn = std::max(brake ? 1.0f : 0.0f, analogBrake_);
    const float hand = held(Action::Handbrake) ? 1.0f : 0.0f;
    // Written when the player's input changes, so scripts that hold a vehicle with its
    // brake keep it held until the player does something.
    if (throttle != lastThrottle_) dc->throttleInput = lastThrottle_ = throttle;
    if (steer != lastSteer_) dc->steerInput = lastSteer_ = steer;
    if (brakeIn != lastBrake_) dc->brakeInput = lastBrake_ = brakeIn;
    if (hand != lastHandbrake_) dc->handbrakeInput = lastHandbrake_ = hand;
}

void InputMapper::walk(Engine& engine) {
    if (followedVehicle(engine)) return;
    float forward = (held(Action::Accelerate) ? 1.0f : 0.0f) - (held(Action::Brake) ? 1.0f : 0.0f);
    float turn = (held(Action::SteerRight) ? 1.0f : 0.0f) - (held(Action::SteerLeft) ? 1.0f : 0.0f);
    steerWalker(engine, std::clamp(forward + analogThrottle_ - analogBrake_, -1.0f, 1.0f),
                std::clamp(turn + analogSteer_, -1.0f, 1.0f));
}

void InputMapper::beforeFrame(Engine& engine) {
    driveVehicle(engine);
    walk(engine);
    auto axis = [&](Action plus, Action minus) {
        return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
    };
    keyStick(engine, "ArmJoystick", axis(Action::ArmRight, Action::ArmLeft),
             axis(Action::ArmUp, Action::ArmDown), armKeys_);
    keyStick(engine, "BucketJoystick", 0, axis(Action::BucketIn, Action::BucketOut), bucketKeys_);
}

void InputMapper::sceneChanged() {
    held_.fill(false);
    for (auto& b : keyButtons_) b = {};
    grabs_.clear();
    vehicle_ = {};
    wheel_ = 0;
    armKeys_ = bucketKeys_ = false;
    focus_ = {};
    lastThrottle_ = lastSteer_ = lastBrake_ = lastHandbrake_ = 0;
}

}  // namespace rc
