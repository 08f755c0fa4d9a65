#pragma once
// The road cleaner's collecting volume: every loose rock ("snowyRock") it takes in counts
// once (it is retagged "Untagged" and leaves the minimap) and freezes where it is a second
// later. At the level's target the cleaner is stopped on the spot and the mission ends.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class Cleaner;

class CleanerRockCounter : public rc::Behaviour<CleanerRockCounter> {
public:
    static constexpr const char* kTypeName = "CleanerRockCounter";
    static void describe(rc::TypeBuilder<CleanerRockCounter>& t);

    rc::Ref<Cleaner> cl;    ///< the cleaner; its object carries the driving controller
    int counterTarget = 0;  ///< rocks that complete the mission
    bool flag = false;      ///< the completion has fired

    /// Waits `delayTime` scaled seconds, then holds `go`'s rigid body still.
    rc::Routine MyFunction(rc::Ref<rc::Object> go, float delayTime);

    void update() override;
    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
