#pragma once
// level21: an unloading spot that only drives the pouring effect from the bed tilt while
// the dump truck's rear trigger stays in its volume.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class level21 : public rc::Behaviour<level21> {
public:
    static constexpr const char* kTypeName = "level21";
    static void describe(rc::TypeBuilder<level21>& t);

    rc::Ref<rc::Object> mudParticles;  ///< the pouring effect
    rc::Ref<rc::Object> Mud_GO;        ///< load object whose parent is the bed

    void onTriggerStay(rc::Collider& other) override;
};

}  // namespace game
