#pragma once
// An arrival spot that completes the mission 2 s after a vehicle arrives ("Body",
// "DumperTrigger" or "Cube"), scheduling the completion once per level. In level index 17
// it also explains that there is no room left to dump; that hint is shown at every arrival
// there, the completion only at the first.
#include "platform/core/component.h"

namespace game {

class level17finish : public rc::Behaviour<level17finish> {
public:
    static constexpr const char* kTypeName = "level17finish";
    static void describe(rc::TypeBuilder<level17finish>& t);

    bool flag = false;  ///< the completion has been scheduled (one-shot)

    /// Delayed call "levelcomplete": ends the mission in success.
    void levelcomplete();
    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
