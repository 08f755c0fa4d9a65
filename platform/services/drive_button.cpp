#include "platform/services/drive_button.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/vehicle_camera.h"

namespace rc {

namespace {

// Every driving controller under `o`, in scene order, live or not. A press walks the whole
// scene after each change of structure, so the walk makes no lists of its own.
void collectAll(const Object& o, std::vector<DrivingController*>& out) {
    for (const auto& c : o.components())
        if (auto* dc = componentCast<DrivingController>(c.get()); dc && !c->isDestroyed())
            out.push_back(dc);
    for (size_t i = 0; i < o.childCount(); ++i) collectAll(*o.child(i), out);
}

bool cameraFollows(const DrivingController& dc) {
    if (const VehicleCamera* cam = dc.cameraConfig.get()) return cam->following();
    const VehicleCamera* own = dc.object().getComponent<VehicleCamera>();
    return own && own->following();
}

// The driven one among the scene's controllers, by the rule in the header.
DrivingController* choose(const std::vector<DrivingController*>& all) {
    DrivingController* first = nullptr;
    int live = 0;
    for (DrivingController* dc : all) {
        if (!dc->isActiveAndEnabled() || !dc->canControl) continue;
        if (!first) first = dc;
        ++live;
    }
    if (live <= 1) return first;
    for (DrivingController* dc : all)
        if (dc->isActiveAndEnabled() && dc->canControl && cameraFollows(*dc)) return dc;
    return first;
}

/// Sibling indices from the scene root down: the scene order of objects.
std::vector<size_t> hierarchyKey(const Object& o) {
    std::vector<size_t> key;
    for (const Object* p = &o; p; p = p->parent()) key.push_back(p->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// The last walk of a scene, whoever made it: after a change the four drive buttons and the
// autopilot each ask, and the first one's walk answers them all. What a walk finds follows
// from the engine, the controllers made and the structure alone.
struct SharedWalk {
    uint64_t engine = 0;  // Engine::serial()
    uint64_t made = ~uint64_t{0};
    uint64_t structure = ~uint64_t{0};
    std::vector<DrivingController*> list;
};

const std::vector<DrivingController*>& walkOf(const Engine& engine) {
    thread_local SharedWalk last;
    const uint64_t made = DrivingController::madeCount();
    if (last.engine != engine.serial() || last.made != made ||
        last.structure != engine.structureVersion()) {
        last.list.clear();
        for (const auto& root : engine.roots()) collectAll(*root, last.list);
        last.engine = engine.serial();
        last.made = made;
        last.structure = engine.structureVersion();
    }
    return last.list;
}

}  // namespace

const std::vector<DrivingController*>& SceneDrivers::of(const Engine& engine) {
    if (engine_ != engine.serial() || made_ != DrivingController::madeCount()) {
        list_ = walkOf(engine);
        kept_.clear();
        for (DrivingController* dc : list_) kept_.push_back(dc->refAs<DrivingController>());
        engine_ = engine.serial();
        made_ = DrivingController::madeCount();
        structure_ = engine.structureVersion();
        return list_;
    }
    if (structure_ == engine.structureVersion()) return list_;
    // No controller was made since: the same ones less those destroyed, in the order their
    // objects stand in now (a parent before its children, then by sibling; one object's
    // controllers keep their order).
    std::erase_if(kept_, [](const Ref<DrivingController>& r) {
        const DrivingController* dc = r.get();
        return !dc || dc->isDestroyed() || dc->object().isDestroyed();
    });
    std::vector<std::pair<std::vector<size_t>, size_t>> order;
    for (size_t i = 0; i < kept_.size(); ++i)
        order.emplace_back(hierarchyKey(kept_[i].get()->object()), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Ref<DrivingController>> sorted;
    list_.clear();
    for (const auto& [key, i] : order) {
        sorted.push_back(kept_[i]);
        list_.push_back(kept_[i].get());
    }
    kept_ = std::move(sorted);
    structure_ = engine.structureVersion();
    return list_;
}

DrivingController* DriveButton::drivenVehicle(const Engine& engine) {
    return choose(walkOf(engine));
}

DrivingController* DriveButton::drivenVehicle(const Engine& engine, SceneDrivers& kept) {
    return choose(kept.of(engine));
}

DrivingController* DriveButton::vehicleForPress() {
    return choose(drivers_.of(object().engine()));
}

DriveButton::Input DriveButton::parsed() {
    if (input == "throttle") return Input::Throttle;
    if (input == "brake") return Input::Brake;
    if (input == "left") return Input::Left;
    if (input == "right") return Input::Right;
    if (!reported_) {
        log(LogLevel::Warning, object().path(),
            fmt::format("DriveButton.input: \"{}\" is not throttle, brake, left or right", input));
        reported_ = true;
    }
    return Input::Unknown;
}

void DriveButton::Press() {
    const Input in = parsed();
    if (in == Input::Unknown) return;
    DrivingController* dc = vehicleForPress();
    if (!dc) return;
    // A second press without a release (two fingers) moves the hold to the vehicle now driven.
    if (held_ && driven_.get() != dc) Release();
    driven_ = dc->refAs<DrivingController>();
    held_ = true;
    switch (in) {
        case Input::Throttle:
            dc->throttleInput = 1;
            break;
        case Input::Brake:
            dc->brakeInput = 1;
            break;
        case Input::Left:
            dc->steerInput = -1;
            break;
        case Input::Right:
            dc->steerInput = 1;
            break;
        case Input::Unknown:
            break;
    }
}

void DriveButton::Release() {
    DrivingController* dc = driven_.get();
    const bool wasHeld = held_;
    held_ = false;
    driven_ = {};
    if (!wasHeld || !dc) return;
    switch (parsed()) {
        case Input::Throttle:
            dc->throttleInput = 0;
            break;
        case Input::Brake:
            dc->brakeInput = 0;
            break;
        case Input::Left:
            if (dc->steerInput < 0) dc->steerInput = 0;
            break;
        case Input::Right:
            if (dc->steerInput > 0) dc->steerInput = 0;
            break;
        case Input::Unknown:
            break;
    }
}

void DriveButton::onDisable() {
    Release();
}

}  // namespace rc
