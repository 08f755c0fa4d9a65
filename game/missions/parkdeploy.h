#pragma once
// parkdeploy: a parking place where the deploy truck arrives. The truck is swapped for its
// loaded dummy, the roller is shown at once, and two seconds later the dimming panel goes
// and the next point opens. In level index 21 it also puts the roller and the forklift on
// their dummies' places when the level starts.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class parkdeploy : public rc::Behaviour<parkdeploy> {
public:
    static constexpr const char* kTypeName = "parkdeploy";
    static void describe(rc::TypeBuilder<parkdeploy>& t);

    rc::Ref<rc::Object> deploy_truck, dummy_deploy;   ///< working deploy truck, its dummy
    rc::Ref<rc::Object> roller, rollerdummy;          ///< working roller, its dummy
    rc::Ref<rc::Object> folklifter, folklifterdummy;  ///< working forklift, its dummy
    rc::Ref<rc::Object> dimmingpanel;                 ///< full-screen dimming panel
    rc::Ref<rc::Object> nextpoint;                    ///< the next point's objects

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;

private:
    rc::Routine Finish();
};

}  // namespace game
