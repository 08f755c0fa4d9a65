/*
 * Keeps weak references in the order they were added and answers queries by scanning them; an
 * entry whose object is gone stays in the list and in targetCount until clearTargets().
 */
#include "platform/services/navigation_hud.h"

#include "platform/core/object.h"
#include "platform/services/navigation_marker.h"

namespace rc {

bool NavigationHud::addTarget(Object& target) {
    if (target.isDestroyed() || hasTarget(target)) return false;
    targets_.push_back(target.ref());
    targetCount = static_cast<int>(targets_.size());
    return true;
}

void NavigationHud::clearTargets() {
    targets_.clear();
    targetCount = 0;
}

bool NavigationHud::hasTarget(const Object& target) const {
    for (const auto& t : targets_)
        if (t.get() == &target) return true;
    return false;
}

Object* NavigationHud::latestTarget() const {
    // Walks from the newest back: with A, B and C added and C's marker disabled, B is returned.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        Object* o = it->get();
        if (!o || o->isDestroyed()) continue;
        const auto* marker = o->getComponent<NavigationMarker>();
        if (marker && !marker->enabled()) continue;
        return o;
    }
    return nullptr;
}

}  // namespace rc
