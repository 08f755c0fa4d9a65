#pragma once
// level5alert: stages the accident of level index 4. The bulldozer reaching the marker
// ("Quad") swaps the parking stage for the accident scene and puts the bulldozer away until
// the accident stage brings it back.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class level5alert : public rc::Behaviour<level5alert> {
public:
    static constexpr const char* kTypeName = "level5alert";
    static void describe(rc::TypeBuilder<level5alert>& t);

    rc::Ref<rc::Object> buldozer;       ///< the bulldozer; may carry a navigation HUD
    rc::Ref<rc::Object> drvcanvas;      ///< the driven vehicle's control canvas
    rc::Ref<rc::Object> dimingpanel;    ///< full-screen dimming panel
    rc::Ref<rc::Object> parkingobject;  ///< the first stage's parking spot, destroyed
    rc::Ref<rc::Object> accidntobj;     ///< the staged accident, activated
    rc::Ref<rc::Object> pointerlevel5;  ///< next navigation target
    rc::Ref<rc::Object> trigr;          ///< a trigger of the first stage, deactivated

    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
