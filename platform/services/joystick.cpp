// The stick keeps its own signed offsets instead of reading the target's Euler angles back:
// those come normalised to [0, 360), so a limit of −30° could not be compared with them.
#include "platform/services/joystick.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace rc {

namespace {
float clampUnit(float x) {
    return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

void Joystick::setAxes(float h, float v) {
    horizontal = clampUnit(h);
    vertical = clampUnit(v);
}

void Joystick::release() {
    horizontal = vertical = 0;
}

bool Joystick::shown() const {
    if (!isActiveAndEnabled()) return false;
    const Object* base = background.get();
    const Image* picture = base ? base->getComponent<Image>() : nullptr;
    return !picture || picture->enabled();
}

void Joystick::onDisable() {
    release();
}

int Joystick::resolveAxis(const std::string& name, const char* field) const {
    if (name == "x") return 0;
    if (name == "y") return 1;
    if (name == "z") return 2;
    if (name.empty() || name == "none") return -1;
    log(LogLevel::Warning, fmt::format("Joystick on {}", object().path()),
        fmt::format("{} \"{}\" is not x, y, z or none; it turns nothing", field, name));
    return -1;
}

void Joystick::resolveAxes() {
    // Names are re-read whenever they change (scenes set them after creation, scripts may
    // change them), so a bad one is reported once per value, not every frame.
    if (horizontalTurns != hName_) {
        hName_ = horizontalTurns;
        hAxis_ = resolveAxis(hName_, "horizontalTurns");
    }
    if (verticalTurns != vName_) {
        vName_ = verticalTurns;
        vAxis_ = resolveAxis(vName_, "verticalTurns");
    }
}

void Joystick::captureBase() {
    Object* t = target.get();
    if (t == baseOf_) return;
    baseOf_ = t;
    offset_ = Vec3{0, 0, 0};
    if (t) base_ = t->transform().localEulerAngles();
}

void Joystick::update() {
    resolveAxes();
    captureBase();
    if (!baseOf_ || (hAxis_ < 0 && vAxis_ < 0)) return;
    const float dt = engine().time().deltaTime();
    Vec3 next = offset_;
    auto turn = [&](int axis, float input, float lo, float hi) {
        if (axis < 0 || input == 0) return;
        if (lo > hi) std::swap(lo, hi);
        next[axis] = std::clamp(next[axis] + input * speed * dt, lo, hi);
    };
    turn(hAxis_, horizontal, horizontalMin, horizontalMax);
    turn(vAxis_, vertical, verticalMin, verticalMax);
    if (next == offset_) return;
    offset_ = next;
    Vec3 e = baseOf_->transform().localEulerAngles();
    for (int a : {hAxis_, vAxis_})
        if (a >= 0) e[a] = base_[a] + offset_[a];
    baseOf_->transform().setLocalEulerAngles(e);
}

}  // namespace rc
