#pragma once
// tutorial: at the start of every level, shows the four driving buttons once the brake step
// of the first-play tutorial is done; before that, in the first mission, it hides brake,
// steer-left and steer-right so that only the accelerator is there to be taught. Other
// missions keep their buttons as the scene has them: a mission reached without the brake
// step (unlocked another way) must still be drivable.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class tutorial : public rc::Behaviour<tutorial> {
public:
    static constexpr const char* kTypeName = "tutorial";
    static void describe(rc::TypeBuilder<tutorial>& t);

    rc::Ref<rc::Object> raceimage;  ///< the accelerator button
    rc::Ref<rc::Object> breakimg;   ///< the brake button
    rc::Ref<rc::Object> left;       ///< the steer-left button
    rc::Ref<rc::Object> right;      ///< the steer-right button

    void start() override;
};

}  // namespace game
