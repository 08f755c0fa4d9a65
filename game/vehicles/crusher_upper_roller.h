#pragma once
// The crusher's upper roller intake: while the upper roller runs, a loose rock ("snowyRock")
// held still (kinematic) that reaches it is counted and handed to physics. A rock already
// moving freely passes uncounted.

#include "game/vehicles/crusher.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

class CrusherUpperRoller : public rc::Behaviour<CrusherUpperRoller> {
public:
    static constexpr const char* kTypeName = "CrusherUpperRoller";
    static void describe(rc::TypeBuilder<CrusherUpperRoller>& t) {
        t.field("obj", &CrusherUpperRoller::obj).optional();
    }

    rc::Ref<Crusher> obj;  ///< the crusher this roller belongs to

    void onTriggerEnter(rc::Collider& other) override {
        Crusher* crusher = obj.get();
        if (!crusher || !crusher->UpperRollFlag || !other.object().compareTag("snowyRock")) return;
        rc::Rigidbody* body = other.attachedRigidbody();
        if (!body || !body->isKinematic) return;
        crusher->counter += 1;
        body->isKinematic = false;
    }
};

}  // namespace game
