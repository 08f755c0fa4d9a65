/*
 * Matches the truck's visible load to the progress of the patch it is spreading. The rear trigger
 * shows and hides the progress panel, the bed's tilt controls the pouring effect, and the fill of
 * the Manager's bar, which is only read here, selects a heap to hide. Heaps are shown only in
 * start().
 */
#include "game/vehicles/dumprocls.h"

#include "game/level/door_enable.h"
#include "game/vehicles/manager.h"
#include "game/vehicles/tool_support.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

namespace game {

namespace {
/// The progress panel: the parent of the patch holder's bar, or nullptr without one.
rc::Object* progressPanel() {
    Manager* holder = Manager::instance.get();
    rc::Image* bar = holder ? holder->progressBar.get() : nullptr;
    return bar ? bar->object().parent() : nullptr;
}

bool isRearTrigger(const rc::Collider& c) {
    return c.object().name() == "DumperBackTrigger";
}
}  // namespace

void dumprocls::describe(rc::TypeBuilder<dumprocls>& t) {
    t.field("Mud_GO", &dumprocls::Mud_GO)
        .field("mudParticles", &dumprocls::mudParticles)
        .optional();
}

// Bands are tested from the top, so 0.52 lies in two of them and gives 4, while 0.6 gives 3. A
// fill below 0.14 or in a gap, such as 0.245, gives -1.
int dumprocls::heapForFill(float f) {
    if (f >= 0.14f && f <= 0.24f) return 6;
    if (f >= 0.25f && f <= 0.44f) return 5;
    if (f >= 0.45f && f <= 0.54f) return 4;
    if (f >= 0.5f && f < 0.65f) return 3;
    if (f >= 0.65f && f < 0.85f) return 2;
    if (f >= 0.85f && f < 1.0f) return 1;
    if (f >= 1.0f) return 0;
    return -1;
}

void dumprocls::start() {
    if (DoorEnable* door = DoorEnable::instance.get()) door->i = 0;  // the truck's slot
    for (size_t i = 0; i < 4; ++i) setActive(childAt(Mud_GO, i), true);
}

void dumprocls::onTriggerEnter(rc::Collider& other) {
    if (isRearTrigger(other)) setActive(progressPanel(), true);
}

void dumprocls::onTriggerStay(rc::Collider& other) {
    const bool rear = isRearTrigger(other);
    const bool bedTipped = tipped(bedTilt(Mud_GO));
    // Pouring starts only for the rear trigger, but a bed that is not tipped stops it whichever
    // collider is inside.
    if (rear && bedTipped)
        setActive(mudParticles, true);
    else if (!bedTipped)
        setActive(mudParticles, false);

    if (!rear) return;
    Manager* holder = Manager::instance.get();
    rc::Image* bar = holder ? holder->progressBar.get() : nullptr;
    if (!bar) return;
    // This repeats on each step, hiding the same heap again while the fill stays within one band.
    if (int heap = heapForFill(bar->fillAmount()); heap >= 0)
        setActive(childAt(Mud_GO, static_cast<size_t>(heap)), false);
}

void dumprocls::onTriggerExit(rc::Collider& other) {
    if (!isRearTrigger(other)) return;
    setActive(progressPanel(), false);
    setActive(mudParticles, false);
}

}  // namespace game
