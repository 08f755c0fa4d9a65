#pragma once
// missionswiting: the level-4 alert volume. When the player reaches it, the accident task
// begins: the player moves to the bulldozer with the driving controls and a hint.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class missionswiting : public rc::Behaviour<missionswiting> {
public:
    static constexpr const char* kTypeName = "missionswiting";
    static void describe(rc::TypeBuilder<missionswiting>& t);

    rc::Ref<rc::Object> cameraa;     ///< camera switched off at the switch
    rc::Ref<rc::Object> buldozer;    ///< the bulldozer
    rc::Ref<rc::Object> drvcanvas;   ///< the common driving controls
    rc::Ref<rc::Object> newmission;  ///< the accident task's objects
    rc::Ref<rc::Object> playr;       ///< switched off at the switch

    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
