#pragma once
// The growing patch of the first mission (level index 0): while the tipped dump truck's
// rear trigger stays over it, its child 0 grows toward full size; once `patch` is nine
// tenths grown the mission ends.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class patchtriggerlevel1 : public rc::Behaviour<patchtriggerlevel1> {
public:
    static constexpr const char* kTypeName = "patchtriggerlevel1";
    static void describe(rc::TypeBuilder<patchtriggerlevel1>& t) {
        t.field("patch", &patchtriggerlevel1::patch).optional();
    }

    rc::Ref<rc::Object> patch;  ///< the patch whose growth is watched

    void update() override;
    void onTriggerStay(rc::Collider& other) override;

private:
    bool reported_ = false;
};

}  // namespace game
