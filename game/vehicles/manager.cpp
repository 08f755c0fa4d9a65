/*
 * Counts finished patches and turns completion into one of two endings. The holder publishes
 * itself through instance at start, countPatch() only updates the count and the bar, and update()
 * tests the count every frame and acts once.
 */
#include "game/vehicles/manager.h"

#include "game/state/general.h"
#include "game/vehicles/patch_holder.h"
#include "game/vehicles/tool_support.h"
#include "platform/services/navigation_marker.h"
#include "platform/ui/image.h"

namespace game {

void Manager::describe(rc::TypeBuilder<Manager>& t) {
    t.field("afterMat", &Manager::afterMat)
        .field("totalPatches", &Manager::totalPatches)
        .field("patchesDone", &Manager::patchesDone)
        .field("progressBar", &Manager::progressBar)
        .optional()
        .field("quad", &Manager::quad)
        .optional()
        .field("vehicle", &Manager::vehicle)
        .optional()
        .field("parking", &Manager::parking)
        .optional()
        .field("patches", &Manager::patches)
        .optional()
        .field("areaCompleted", &Manager::areaCompleted)
        .field("flag", &Manager::flag);
}

void Manager::start() {
    instance = refAs<Manager>();
    startHolder(*this);
}

void Manager::countPatch() {
    patchesDone += 1;
    // Both counts are floats, so the division keeps its fraction: 3 of 12 patches gives a fill of
    // 0.25.
    if (rc::Image* bar = progressBar.get()) bar->setFillAmount(patchesDone / totalPatches);
}

void Manager::update() {
    // reachHolder() sets flag when it succeeds, so everything below runs in a single frame; 12
    // patches give a threshold of 11.88, hence all 12 are needed.
    if (!reachHolder(*this)) return;
    if (General::CurrentLevel.get() != kParkingLevel) {
        reportSuccess();
        return;
    }
    if (auto* marker = quad ? quad->getComponent<rc::NavigationMarker>() : nullptr)
        marker->setEnabled(false);
    openParking("Good Job Now Go to  Your Garrage", parking, vehicle);
}

}  // namespace game
