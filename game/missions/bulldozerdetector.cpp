/*
 * Measures progress in the bar's fill itself, without a separate counter: trigger contacts add to
 * the fill, and update compares it with 1 to report success. Anything else that changes the fill
 * changes the mission's progress.
 */
#include "game/missions/bulldozerdetector.h"

#include "game/missions/mission_helpers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace game {

void bulldozerdetector::describe(rc::TypeBuilder<bulldozerdetector>& t) {
    t.field("bar", &bulldozerdetector::bar)
        .field("paricle", &bulldozerdetector::paricle)
        .field("compltetion", &bulldozerdetector::compltetion);
}

void bulldozerdetector::start() {
    compltetion = false;
    mission::setBarFill(bar, 0.0f);
}

void bulldozerdetector::onTriggerEnter(rc::Collider& other) {
    rc::Object& piece = other.object();
    if (piece.tag() == "Newtag") setActive(bar, true);
    if (piece.tag() == "mud") {
        engine().destroy(piece);
        setActive(paricle, true);
        // The fill is read back and raised by one step, so 45 pieces bring it to about 0.5.
        mission::setBarFill(bar, mission::barFill(bar) + kPerPiece);
    }
}

void bulldozerdetector::onTriggerExit(rc::Collider& other) {
    if (other.object().tag() != "Newtag") return;
    setActive(bar, false);
    setActive(paricle, false);
}

void bulldozerdetector::update() {
    // The exact comparison relies on the fill being held at 1. kPerPiece and the number of pieces
    // have to fit together, since a bar that stops at 0.99 never reports.
    if (compltetion || mission::barFill(bar) != 1.0f) return;
    reportSuccess();
    compltetion = true;
}

}  // namespace game
