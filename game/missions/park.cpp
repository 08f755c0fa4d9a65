/*
 * Measures how long the bay has been held and turns that into a progress bar and a single success
 * report. The enter and stay contacts set parkFlag, update() adds frame time while it is set, and
 * onTriggerStay() compares the sum with parkTime. Exit only clears the flag, so with a parkTime of
 * 5, visits of 3 and 2 seconds complete the bay.
 */
#include "game/missions/park.h"

#include "game/missions/mission_helpers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"

namespace game {

void Park::describe(rc::TypeBuilder<Park>& t) {
    t.field("parkingBar", &Park::parkingBar)
        .field("time", &Park::time)
        .field("parkTime", &Park::parkTime)
        .field("parkFlag", &Park::parkFlag)
        .field("lvlCompleteFlag", &Park::lvlCompleteFlag);
}

// Switches the bar's parent, so the whole panel goes with the bar; a bar without a parent is left
// as it is.
void Park::setPanelActive(bool active) {
    rc::Object* bar = parkingBar.get();
    if (bar && bar->parent()) bar->parent()->setActive(active);
}

void Park::update() {
    if (!parkFlag) return;
    time += engine().time().deltaTime();
    rc::Object* bar = parkingBar.get();
    if (auto* image = bar ? bar->getComponent<rc::Image>() : nullptr)
        image->setFillAmount(time / parkTime);  // a bay of no time reads full
}

void Park::onTriggerEnter(rc::Collider& other) {
    if (!mission::isArrivingVehicle(other)) return;
    parkFlag = true;
    setPanelActive(true);
}

void Park::onTriggerExit(rc::Collider& other) {
    if (!mission::isArrivingVehicle(other)) return;
    parkFlag = false;
    setPanelActive(false);
}

void Park::onTriggerStay(rc::Collider& other) {
    if (currentLevel() == 4) {
        if (mission::nameOf(other) != "Cube") return;
        parkFlag = true;
        if (time >= parkTime && !lvlCompleteFlag) {
            reportSuccess();
            lvlCompleteFlag = true;
        }
        return;
    }
    if (!mission::isArrivingVehicle(other)) return;
    parkFlag = true;
    if (time < parkTime) return;
    rc::Object* vehicle = other.object().parent();
    // The body is looked up on the collider's parent, and the freeze is applied again on each
    // later contact, while lvlCompleteFlag limits only the report.
    if (auto* body = vehicle ? vehicle->getComponent<rc::Rigidbody>() : nullptr)
        body->isKinematic = true;
    if (!lvlCompleteFlag) {
        lvlCompleteFlag = true;
        reportSuccess();
    }
}

}  // namespace game
