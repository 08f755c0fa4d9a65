#include "game/missions/detectbulldozer.h"

#include "game/missions/mission_helpers.h"
#include "game/vehicles/manager.h"
#include "game/vehicles/newmnger.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

namespace game {

namespace {
// The second counter follows the blade's work: one pile fewer to do, and its bar shows the
// first counter's share of patches done (nothing when a holder is missing or empty).
void updateSecondCounter() {
    NEWMNGER* second = NEWMNGER::instance.get();
    if (!second) return;
    second->patchesDone -= 1.0f;
    Manager* first = Manager::instance.get();
    rc::Image* bar = second->progressBar.get();
    if (first && bar && first->totalPatches > 0.0f)
        bar->setFillAmount(first->patchesDone / first->totalPatches);
}
}  // namespace

void detectbulldozer::onTriggerEnter(rc::Collider& other) {
    if (currentLevel() != 3 || mission::nameOf(other) != "Hook") return;
    startRoutine(PickUp(other.object().ref()));
}

rc::Routine detectbulldozer::PickUp(rc::Ref<rc::Object> hook) {
    rc::Ref<rc::Object> load;
    if (rc::Object* shown = childAt(hook, 0)) {
        load = shown->ref();
        shown->setActive(true);
    }
    co_await rc::waitSeconds(kPickUpSeconds);
    setActive(load, false);
    engine().destroy(object());
    updateSecondCounter();
}

}  // namespace game
