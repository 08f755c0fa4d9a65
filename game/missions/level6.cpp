/*
 * Checks the rock count for as long as the truck stays in the volume, so a load completed while it
 * stands there also counts.
 */
#include "game/missions/level6.h"

#include "game/missions/mission_helpers.h"
#include "game/vehicles/dumper.h"
#include "game/vehicles/dumper_rocks_counter.h"
#include "platform/physics/collider.h"
#include "platform/physics/driving_controller.h"

namespace game {

void Level6::describe(rc::TypeBuilder<Level6>& t) {
    t.field("dmp", &Level6::dmp)
        .field("drc", &Level6::drc)
        .field("RocksDumper", &Level6::RocksDumper)
        .field("flag", &Level6::flag);
}

void Level6::start() {
    setActive(RocksDumper, true);
}

void Level6::onTriggerStay(rc::Collider& other) {
    if (flag || mission::nameOf(other) != "DumperTrigger") return;
    DumperRocksCounter* rocks = drc.get();
    // With 17 rocks this returns and leaves `flag` clear for a later check; 18 goes on to finish.
    if (!rocks || rocks->counter < kRocksNeeded) return;
    flag = true;
    if (Dumper* truck = dmp.get()) {
        if (auto* drive = truck->object().getComponent<rc::DrivingController>()) {
            drive->handbrakeInput = 1.0f;
            drive->brakeInput = 1.0f;
        }
    }
    // Success is reported even if the truck or its driving controller is absent; only the braking
    // depends on them.
    reportSuccess();
}

}  // namespace game
