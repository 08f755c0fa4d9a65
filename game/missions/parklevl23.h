#pragma once
// parklevl23: an arrival spot that waits for a car ("play"). The car is frozen where it
// stands, a camera shows it, and the level succeeds three seconds later with the camera
// left on. Only the first arrival counts.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class parklevl23 : public rc::Behaviour<parklevl23> {
public:
    static constexpr const char* kTypeName = "parklevl23";
    static void describe(rc::TypeBuilder<parklevl23>& t);

    rc::Ref<rc::Object> cam;  ///< the camera that shows the parked car

    void onTriggerEnter(rc::Collider& other) override;

    /// Delayed call by name: the level succeeds.
    void camoff();

private:
    bool arrived_ = false;
};

}  // namespace game
