/*
 * Applies the current level's clearing to each contact: a piece with the matching tag is destroyed
 * and its share is added to the bar. clearingFor alone ties a level to its tag and share, and its
 * null result switches the contact handling off.
 */
#include "game/missions/dtectrock.h"

#include "game/missions/mission_helpers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace game {

const dtectrock::Clearing* dtectrock::clearingFor(int level) {
    // Static storage keeps the returned pointers valid after the function ends.
    static constexpr Clearing kLevel10{"mud", 0.00714286f};    // one 140th
    static constexpr Clearing kLevel12{"Ejectmixer2", 0.02f};  // one 50th
    static constexpr Clearing kLevel14{"mud", 0.01851852f};    // one 54th
    switch (level) {
        case 10:
            return &kLevel10;
        case 12:
            return &kLevel12;
        case 14:
            return &kLevel14;
        default:
            return nullptr;
    }
}

void dtectrock::start() {
    mission::setBarFill(bar, 0.0f);
}

void dtectrock::onTriggerEnter(rc::Collider& other) {
    const Clearing* clearing = clearingFor(currentLevel());
    if (!clearing) return;
    rc::Object& piece = other.object();
    if (piece.tag() == "Newtag") setActive(bar, true);
    if (piece.tag() == clearing->tag) {
        engine().destroy(piece);
        // In level index 12, 25 pieces bring the bar to about 0.5; in level index 14 it takes 27.
        mission::setBarFill(bar, mission::barFill(bar) + clearing->perPiece);
    }
}

void dtectrock::onTriggerExit(rc::Collider& other) {
    if (!clearingFor(currentLevel()) || other.object().tag() != "Newtag") return;
    // Only the display is hidden; the fill stays, so entering a work area again shows the progress
    // so far.
    setActive(bar, false);
}

}  // namespace game
