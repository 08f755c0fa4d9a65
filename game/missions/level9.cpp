#include "game/missions/level9.h"

#include "game/missions/mission_helpers.h"
#include "game/vehicles/crusher.h"
#include "platform/physics/collider.h"
#include "platform/physics/driving_controller.h"

namespace game {

void Level9::describe(rc::TypeBuilder<Level9>& t) {
    t.field("cr", &Level9::cr)
        .field("counterTarget", &Level9::counterTarget)
        .field("flag", &Level9::flag);
}

void Level9::start() {
    counterTarget = 5;
}

// Any collider's entry checks the count; reaching it between entries waits for the next.
void Level9::onTriggerEnter(rc::Collider& /*other*/) {
    Crusher* crusher = cr.get();
    if (flag || !crusher || crusher->counter < counterTarget) return;
    flag = true;
    if (auto* drive = crusher->object().getComponent<rc::DrivingController>()) {
        drive->speed = 0.0f;
        drive->handbrakeInput = 1.0f;
        drive->brakeInput = 1.0f;
    }
    reportSuccess();
}

}  // namespace game
