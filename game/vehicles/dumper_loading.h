#pragma once
// The truck bed's loading volume: each loose rock ("snowyRock") that falls in vanishes from
// the ground and the next load shows in the bed, up to the level's number of loads.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class DumperLoading : public rc::Behaviour<DumperLoading> {
public:
    static constexpr const char* kTypeName = "DumperLoading";
    static void describe(rc::TypeBuilder<DumperLoading>& t);

    /// Loads that fill the bed at a level index, or -1 where the scene's value holds.
    static int counterTargetFor(int level);

    int num = 0;                      ///< rocks loaded so far, never above counterTarget
    rc::Ref<rc::Object> dumperRocks;  ///< "Rocks-Dumper": child k shows the k-th load
    int counterTarget = 3;            ///< loads that fill the bed

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
