#pragma once
// follkdetect: on the forklift, carrying a wrecked car away (level indices 7, 13 and 23).
// Touching the wreck ("carwrecked") loads it on the forks (own children 0 and 1); reaching
// the set-down zone ("alert") puts it down there and points the forklift at the garage.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class follkdetect : public rc::Behaviour<follkdetect> {
public:
    static constexpr const char* kTypeName = "follkdetect";
    static void describe(rc::TypeBuilder<follkdetect>& t);

    rc::Ref<rc::Object> folk;      ///< the forklift, whose navigation HUD gets the targets
    rc::Ref<rc::Object> detect;    ///< set-down zone of level index 7
    rc::Ref<rc::Object> detect24;  ///< set-down zone of level index 23
    rc::Ref<rc::Object> car;       ///< the car set down in level index 7
    rc::Ref<rc::Object> car24;     ///< the car set down in level index 23
    rc::Ref<rc::Object> parkin;    ///< garage target of level index 7
    rc::Ref<rc::Object> parkin13;  ///< garage target of level index 13
    rc::Ref<rc::Object> parkin24;  ///< garage target of level index 23

    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
