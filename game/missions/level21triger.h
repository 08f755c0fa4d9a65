#pragma once
// level21triger: level index 20, from dump truck to excavator. While the truck pours with
// its bed tipped the patch (own child 0) grows; the first frame the patch's scale reaches
// 0.9 the truck is parked as a dummy and the excavator takes over, once.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class level21triger : public rc::Behaviour<level21triger> {
public:
    static constexpr const char* kTypeName = "level21triger";
    static void describe(rc::TypeBuilder<level21triger>& t);

    /// Local scale x at which the excavator takes over.
    static constexpr float kHandOverScale = 0.9f;

    rc::Ref<rc::Object> patch;            ///< the growing patch whose local scale x is watched
    rc::Ref<rc::Object> originl_dumper;   ///< the drivable dump truck
    rc::Ref<rc::Object> dummy_dumper;     ///< its dummy vehicle
    rc::Ref<rc::Object> orignlexcavator;  ///< the drivable excavator
    rc::Ref<rc::Object> excavatordummy;   ///< its dummy vehicle
    rc::Ref<rc::Object> left;             ///< excavator control shown at the hand-over
    rc::Ref<rc::Object> right;            ///< excavator control shown at the hand-over
    rc::Ref<rc::Object> dimmingpanel;
    rc::Ref<rc::Object> arrow;     ///< guiding arrow
    rc::Ref<rc::Object> particle;  ///< dust effect, stopped at the hand-over
    bool park = false;             ///< the hand-over has happened

    void start() override;
    void update() override;
    void onTriggerStay(rc::Collider& other) override;
};

}  // namespace game
