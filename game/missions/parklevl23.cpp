/*
 * Freezes the first arriving "play" collider's body, turns on the camera and lets a delayed call
 * by name end the level.
 */
#include "game/missions/parklevl23.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

void parklevl23::describe(rc::TypeBuilder<parklevl23>& t) {
    t.field("cam", &parklevl23::cam).method("camoff", &parklevl23::camoff);
}

void parklevl23::onTriggerEnter(rc::Collider& other) {
    if (arrived_ || !other.object().compareTag("play")) return;
    // Set before the delay starts, so further contacts during the three seconds cannot schedule a
    // second success.
    arrived_ = true;
    showHint("Someone Park his car on road", 1);
    if (rc::Rigidbody* body = other.attachedRigidbody()) body->isKinematic = true;
    setActive(cam, true);
    invoke("camoff", 3);
}

void parklevl23::camoff() {
    reportSuccess();
}

}  // namespace game
