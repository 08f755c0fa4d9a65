#pragma once
// The navigation HUD of a vehicle: the list of targets the mission has pointed it at, newest
// last, and the one the client's arrow points to.
//
// Rules:
//  - addTarget appends; a target already in the list changes nothing (it does not move to
//    the end), so a script that re-adds the same target every frame is harmless.
//  - Targets are weak: a destroyed target reads as gone and is skipped, never dangles.
//  - The arrow's target is the newest target that still exists and whose NavigationMarker,
//    if it has one, is enabled: disabling a marker hides that target and uncovers the one
//    added before it.
//  - A disabled HUD keeps accepting targets (scripts call it while it is off); the client
//    draws nothing for it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {

class Object;

class NavigationHud : public Behaviour<NavigationHud> {
public:
    static constexpr const char* kTypeName = "NavigationHud";
    static void describe(TypeBuilder<NavigationHud>& t) {
        t.field("targetCount", &NavigationHud::targetCount)
            .method("ClearTargets", &NavigationHud::clearTargets);
    }

    /// Registers the target object's navigation element. False if it was already there.
    bool addTarget(Object& target);
    /// The name the game's scripts use for addTarget.
    bool addNavigationTarget(Object& target) { return addTarget(target); }
    /// Forgets every target.
    void clearTargets();

    /// Every target in the order added, including ones destroyed since (they read as null).
    const std::vector<Ref<Object>>& targets() const { return targets_; }
    /// The object the arrow points to (see the rules above), or nullptr.
    Object* latestTarget() const;
    bool hasTarget(const Object& target) const;

    /// Number of targets added, for the scenario runner; written by the HUD only.
    int targetCount = 0;

private:
    std::vector<Ref<Object>> targets_;
};

}  // namespace rc
