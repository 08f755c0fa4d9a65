/*
 * Ties the rock load's look to the patch progress while the truck's rear trigger is inside. Each
 * stay call updates the pouring effect, then maps the progress fill to one heap to hide. Heaps are
 * never shown again here.
 */
#include "game/missions/level7.h"

#include "game/missions/mission_helpers.h"
#include "platform/physics/collider.h"

namespace game {

void Level7::describe(rc::TypeBuilder<Level7>& t) {
    t.field("Rocks_GO", &Level7::Rocks_GO).field("mudParticles", &Level7::mudParticles);
}

// Heaps go from child 4 down to 0: a fill of 0.45 gives 3. Values between bands, such as 0.395,
// give -1 and change nothing.
int Level7::heapToHide(float fill) {
    if (fill >= 0.2f && fill <= 0.39f) return 4;
    if (fill >= 0.4f && fill <= 0.59f) return 3;
    if (fill >= 0.6f && fill <= 0.79f) return 2;
    if (fill >= 0.8f && fill <= 0.99f) return 1;
    if (fill >= 1.0f) return 0;
    return -1;
}

void Level7::awake() {
    instance = refAs<Level7>();
    setActive(Rocks_GO, true);
}

void Level7::onTriggerEnter(rc::Collider& other) {
    if (mission::nameOf(other) == "DumperBackTrigger") mission::setProgressPanelActive(true);
}

void Level7::onTriggerStay(rc::Collider& other) {
    mission::pourRule(other, Rocks_GO, mudParticles);
    if (mission::nameOf(other) != "DumperBackTrigger") return;
    const int heap = heapToHide(mission::progressFill());
    if (heap >= 0) setChildActive(Rocks_GO, static_cast<size_t>(heap), false);
}

void Level7::onTriggerExit(rc::Collider& other) {
    if (mission::nameOf(other) != "DumperBackTrigger") return;
    mission::setProgressPanelActive(false);
    setActive(mudParticles, false);
}

}  // namespace game
