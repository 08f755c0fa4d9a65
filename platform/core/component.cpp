/*
 * Forwards a component's calls to its object and, through the engine, to the scheduler. Nearly
 * everything here follows object_, so the component must be attached to an object first.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {

Engine& Component::engine() const {
    return object_->engine();
}
Transform& Component::transform() const {
    return object_->transform();
}
const std::string& Component::name() const {
    return object_->name();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a component not yet attached takes its new state once its
    // object activates it.
    if (!object_ || destroyed_) return;
    Engine& e = object_->engine();
    // On an inactive object nothing runs now; Engine::refreshActive reads the flag when the object
    // becomes active.
    if (enabled && object_->activeInHierarchy()) e.makeLive(*this);
    if (!enabled && live_) e.makeDead(*this);
}

bool Component::call(std::string_view method) {
    const MethodInfo* m = typeInfo().method(method);
    if (!m) return false;
    m->invoke(*this, {});
    return true;
}

bool Component::invoke(std::string_view method, float delaySeconds) {
    return engine().scheduler().invoke(*this, method, delaySeconds);
}
void Component::cancelInvoke() {
    engine().scheduler().cancelInvoke(*this);
}
void Component::cancelInvoke(std::string_view method) {
    // An empty name cancels nothing, unlike the overload without arguments.
    if (!method.empty()) engine().scheduler().cancelInvoke(*this, method);
}
bool Component::isInvoking(std::string_view method) const {
    return engine().scheduler().isInvoking(*this, method);
}

RoutineId Component::startRoutine(Routine routine) {
    return engine().scheduler().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    engine().scheduler().stop(id);
}
void Component::stopAllRoutines() {
    engine().scheduler().stopAll(*this);
}

}  // namespace rc
