#pragma once
// An arrival spot that completes the mission 2 s after a vehicle arrives ("Body",
// "DumperTrigger" or "Cube"), scheduling the completion once per level.
#include "platform/core/component.h"

namespace game {

class level25completerr : public rc::Behaviour<level25completerr> {
public:
    static constexpr const char* kTypeName = "level25completerr";
    static void describe(rc::TypeBuilder<level25completerr>& t);

    bool flag = false;  ///< the completion has been scheduled (one-shot)

    /// Delayed call "levelcomplete": ends the mission in success.
    void levelcomplete();
    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
