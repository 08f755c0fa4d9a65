/*
 * Hands play from one vehicle to the next in two steps. start() places the working roller at its
 * marker; an arriving vehicle then raises the dimming panel and schedules wait() by name, and
 * wait() swaps the objects behind that panel.
 */
#include "game/missions/levelcompleter24.h"

#include "game/missions/mission_helpers.h"
#include "platform/physics/collider.h"

namespace game {

void levelcompleter24::describe(rc::TypeBuilder<levelcompleter24>& t) {
    t.field("folklifter", &levelcompleter24::folklifter)
        .field("folkdummy", &levelcompleter24::folkdummy)
        .field("orginloller", &levelcompleter24::orginloller)
        .field("dummyroller", &levelcompleter24::dummyroller)
        .field("posroller", &levelcompleter24::posroller)
        .field("nextpark", &levelcompleter24::nextpark)
        .field("dimmingpnl", &levelcompleter24::dimmingpnl)
        .method("wait", &levelcompleter24::wait);
}

void levelcompleter24::start() {
    rc::Object* roller = orginloller.get();
    rc::Object* pos = posroller.get();
    // If either reference is empty, the roller keeps the pose the scene gave it.
    if (!roller || !pos) return;
    roller->transform().setPosition(pos->transform().position());
    roller->transform().setRotation(pos->transform().rotation());
}

void levelcompleter24::onTriggerEnter(rc::Collider& other) {
    if (!mission::isArrivingVehicle(other)) return;
    setActive(dimmingpnl, true);
    setActive(dummyroller, false);
    invoke("wait", 1.0f);
}

void levelcompleter24::wait() {
    setActive(folklifter, false);
    setActive(orginloller, true);
    setActive(nextpark, true);
    addNavigationTarget(orginloller, nextpark);
    setActive(folkdummy, true);
    setActive(dimmingpnl, false);
    // The spot goes inactive as the last step, after the next target is set and the panel it
    // raised is down again.
    object().setActive(false);
}

}  // namespace game
