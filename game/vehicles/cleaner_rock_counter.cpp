/*
 * Counts tagged rocks as they enter the trigger and ends the mission once enough are in.
 * onTriggerEnter adds to the counter kept on the Cleaner component and starts a routine that later
 * freezes the rock; update() polls that counter, and flag lets it finish only once.
 */
#include "game/vehicles/cleaner_rock_counter.h"

#include "game/vehicles/cleaner.h"
#include "game/vehicles/tool_support.h"
#include "platform/core/scheduler.h"
#include "platform/physics/collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/minimap_marker.h"

namespace game {

void CleanerRockCounter::describe(rc::TypeBuilder<CleanerRockCounter>& t) {
    t.field("cl", &CleanerRockCounter::cl)
        .optional()
        .field("counterTarget", &CleanerRockCounter::counterTarget)
        .field("flag", &CleanerRockCounter::flag);
}

rc::Routine CleanerRockCounter::MyFunction(rc::Ref<rc::Object> go, float delayTime) {
    co_await rc::waitSeconds(delayTime);
    // The reference is resolved only after the wait, since the rock may be gone by then.
    if (rc::Object* rock = go.get())
        if (auto* body = rock->getComponent<rc::Rigidbody>()) body->isKinematic = true;
}

void CleanerRockCounter::onTriggerEnter(rc::Collider& other) {
    rc::Object& rock = other.object();
    Cleaner* cleaner = cl.get();
    if (!cleaner || !rock.compareTag("snowyRock")) return;
    cleaner->counter += 1;
    if (auto* marker = rock.getComponent<rc::MinimapMarker>()) marker->setEnabled(false);
    // Without the tag, a second entry by the same rock fails the test above.
    rock.setTag("Untagged");
    startRoutine(MyFunction(rock.ref(), 1.0f));
}

void CleanerRockCounter::update() {
    Cleaner* cleaner = cl.get();
    // A target of 0 completes on the first update that has a cleaner, as 0 < 0 is false.
    if (flag || !cleaner || cleaner->counter < counterTarget) return;
    flag = true;
    if (auto* drive = cleaner->object().getComponent<rc::DrivingController>()) {
        drive->speed = 0;
        drive->handbrakeInput = 1;
        drive->brakeInput = 1;
    }
    reportSuccess();
}

}  // namespace game
