#pragma once
// level10: in level index 9, once the road area is finished, opens the parking bay and
// points the vehicle at it (every frame while that holds; re-adding a target is harmless).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class level10 : public rc::Behaviour<level10> {
public:
    static constexpr const char* kTypeName = "level10";
    static void describe(rc::TypeBuilder<level10>& t) {
        t.field("vehicle", &level10::vehicle).field("parking", &level10::parking);
    }

    rc::Ref<rc::Object> vehicle;  ///< the vehicle of level index 9, with a navigation HUD
    rc::Ref<rc::Object> parking;  ///< the parking bay of level index 9

    void update() override;
};

}  // namespace game
