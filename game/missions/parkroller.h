#pragma once
// parkroller: level index 21's parking place on the deploy truck for the roller. When the
// roller's body arrives, the roller is shown standing on the truck, the forklift takes over
// and the next parking stage opens; two seconds later the dimming panel and the place go.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class parkroller : public rc::Behaviour<parkroller> {
public:
    static constexpr const char* kTypeName = "parkroller";
    static void describe(rc::TypeBuilder<parkroller>& t);

    rc::Ref<rc::Object> roller;           ///< the roller on the ground
    rc::Ref<rc::Object> rollerontruck;    ///< the roller shown on the truck
    rc::Ref<rc::Object> dimmingpanel;     ///< full-screen dimming panel
    rc::Ref<rc::Object> folklifter;       ///< the working forklift
    rc::Ref<rc::Object> dummyfolklifter;  ///< its dummy
    rc::Ref<rc::Object> nextpark;         ///< the next parking stage's objects
    rc::Ref<rc::Object> drvcamexcvator;   ///< vehicle camera switched off at arrival
    rc::Ref<rc::Object> drvcamdeploy;     ///< vehicle camera switched off at arrival

    void onTriggerEnter(rc::Collider& other) override;

private:
    rc::Routine Finish();
};

}  // namespace game
