#pragma once
// parkfolklevel24: level index 23's parking place for the forklift on the deploy truck. On
// arrival the forklift is parked, the working deploy truck takes its dummy's place and is
// pointed at the next parking target; two seconds later the dimming panel and the place go.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class parkfolklevel24 : public rc::Behaviour<parkfolklevel24> {
public:
    static constexpr const char* kTypeName = "parkfolklevel24";
    static void describe(rc::TypeBuilder<parkfolklevel24>& t);

    rc::Ref<rc::Object> folklifter;         ///< the working forklift
    rc::Ref<rc::Object> folkliftrctrl;      ///< its lift controls
    rc::Ref<rc::Object> orignltruckdeploy;  ///< the working deploy truck
    rc::Ref<rc::Object> dummytruck;         ///< its dummy
    rc::Ref<rc::Object> parking;            ///< the next parking target
    rc::Ref<rc::Object> dimingpanel;        ///< full-screen dimming panel

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;

    /// Delayed call by name: the dimming panel and the place go.
    void wait();
};

}  // namespace game
