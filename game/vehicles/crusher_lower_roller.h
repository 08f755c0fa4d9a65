#pragma once
// The crusher's lower roller intake: while the lower roller runs, a loose rock ("snowyRock")
// held still (kinematic) that reaches it is counted and handed to physics. A rock already
// moving freely passes uncounted.

#include "game/vehicles/crusher.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

class CrusherLowerRoller : public rc::Behaviour<CrusherLowerRoller> {
public:
    static constexpr const char* kTypeName = "CrusherLowerRoller";
    static void describe(rc::TypeBuilder<CrusherLowerRoller>& t) {
        t.field("obj", &CrusherLowerRoller::obj).optional();
    }

    rc::Ref<Crusher> obj;  ///< the crusher this roller belongs to

    void onTriggerEnter(rc::Collider& other) override {
        Crusher* crusher = obj.get();
        if (!crusher || !crusher->BottomRollFlag || !other.object().compareTag("snowyRock")) return;
        rc::Rigidbody* body = other.attachedRigidbody();
        if (!body || !body->isKinematic) return;
        crusher->counter += 1;
        body->isKinematic = false;
    }
};

}  // namespace game
