#include "game/missions/level4.h"

#include "game/level/door_enable.h"
#include "game/missions/mission_helpers.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
// Levels 0 and 20 use the spot only for the pouring effect: no heaps, no panel.
bool heapsInPlay() {
    return !levelIs({0, 20});
}
}  // namespace

void Level4::describe(rc::TypeBuilder<Level4>& t) {
    t.field("Mud_GO", &Level4::Mud_GO).field("mudParticles", &Level4::mudParticles);
}

int Level4::heapToHide(float fill) {
    if (fill >= 0.25f && fill <= 0.49f) return 3;
    if (fill >= 0.5f && fill <= 0.74f) return 2;
    if (fill >= 0.75f && fill < 1.0f) return 1;
    if (fill >= 1.0f) return 0;
    return -1;
}

void Level4::awake() {
    instance = refAs<Level4>();
}

void Level4::start() {
    if (DoorEnable* door = DoorEnable::instance.get()) door->i = 0;  // board the dump truck
    if (!heapsInPlay()) return;
    for (size_t heap = 0; heap < 4; ++heap) setChildActive(Mud_GO, heap, true);
}

void Level4::onTriggerEnter(rc::Collider& other) {
    if (heapsInPlay() && mission::nameIs(other, {"DumperBackTrigger", "Hook"}))
        mission::setProgressPanelActive(true);
}

void Level4::onTriggerStay(rc::Collider& other) {
    mission::pourRule(other, Mud_GO, mudParticles);
    // The blade pushing mud keeps the effect on even with the bed down.
    if (mission::nameOf(other) == "Hook") setActive(mudParticles, true);

    if (mission::nameOf(other) != "DumperBackTrigger" || !heapsInPlay()) return;
    const int heap = heapToHide(mission::progressFill());
    if (heap >= 0) setChildActive(Mud_GO, static_cast<size_t>(heap), false);
}

void Level4::onTriggerExit(rc::Collider& other) {
    if (!heapsInPlay() || !mission::nameIs(other, {"DumperBackTrigger", "Hook"})) return;
    mission::setProgressPanelActive(false);
    setActive(mudParticles, false);
}

}  // namespace game
