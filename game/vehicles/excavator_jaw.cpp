/*
 * Runs the bucket's pick-up and dump cycle from trigger contacts and the bucket's tilt. Over a
 * bundle it hides the outside rocks at index num and shows its own load; over the dumper area it
 * empties, shows load num in the bed, sets the fill bar and advances num. flag and dumperFlag
 * limit these to one pick-up and one dump per visit.
 */
#include "game/vehicles/excavator_jaw.h"

#include "game/vehicles/tool_support.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

namespace game {

namespace {
constexpr float kFill[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};  // by the count before the dump
}

bool inDumpWindow(float angle) {
    return angleAtLeast(angle, 75.0f) && angleAtMost(angle, 85.0f);
}

// At 80 degrees the bucket can dump but not pick up; at 60 it is the other way round.
bool inPickUpRange(float angle) {
    return angleAtMost(angle, 75.0f) || angleAtLeast(angle, 85.0f);
}

void ExcavatorJaw::describe(rc::TypeBuilder<ExcavatorJaw>& t) {
    t.field("num", &ExcavatorJaw::num)
        .field("flag", &ExcavatorJaw::flag)
        .field("dumperFlag", &ExcavatorJaw::dumperFlag)
        .field("dumperRocks", &ExcavatorJaw::dumperRocks)
        .optional()
        .field("outsideRocks", &ExcavatorJaw::outsideRocks)
        .optional()
        .field("fillBar", &ExcavatorJaw::fillBar)
        .optional()
        .method("DisableParticles", &ExcavatorJaw::DisableParticles);
}

void ExcavatorJaw::start() {
    if (rc::Object* o = engine().find("Rocks-Dumper")) dumperRocks = o->ref();
    if (rc::Object* o = engine().find("Rocks-Outside")) outsideRocks = o->ref();
}

void ExcavatorJaw::DisableParticles() {
    setActive(object().child(1), false);
}

void ExcavatorJaw::onTriggerEnter(rc::Collider& other) {
    if (!other.object().compareTag("dumperArea")) return;
    dumperFlag = true;
    if (rc::Object* bar = fillBar.get()) setActive(bar->parent(), true);
}

void ExcavatorJaw::onTriggerStay(rc::Collider& other) {
    const float angle = localAngleZ(&object());
    const rc::Object& o = other.object();

    if (o.compareTag("dumperArea") && inDumpWindow(angle) && dumperFlag) {
        // Staying in the window cannot dump twice; only a new entry into the area arms this again.
        dumperFlag = false;
        setActive(object().child(0), false);
        setActive(object().child(1), true);
        invoke("DisableParticles", 1.25f);
        setActive(childAt(dumperRocks, static_cast<size_t>(num)), true);
        rc::Image* bar = fillBar ? fillBar->getComponent<rc::Image>() : nullptr;
        // The index is clamped to the table: a dump at num 0 shows 0.2 and one at num 3 shows 0.8.
        // Only a dump at num 4 shows 1.0.
        if (bar) bar->setFillAmount(kFill[num < 0 ? 0 : num > 4 ? 4 : num]);
        if (++num >= 4) {
            num = 4;
            const bool lastBundleGone = !isActive(childAt(outsideRocks, 4));
            const bool full = bar && bar->fillAmount() == 1.0f;
            // The dump that raises num from 3 to 4 leaves the bar at 0.8, so it reports only if
            // outside child 4 is already inactive. Later dumps keep num at 4 and reach this again,
            // which is why reported_ is needed.
            if (!reported_ && (lastBundleGone || full)) {
                reported_ = true;
                reportSuccess();
            }
        }
    }

    if (o.compareTag("rocksBundle") && !flag && inPickUpRange(angle)) {
        flag = true;
        // num advances only on a dump, so the bundle hidden here has the same index as the load
        // shown next in the bed.
        setActive(childAt(outsideRocks, static_cast<size_t>(num)), false);
        setActive(object().child(0), true);
    }
}

void ExcavatorJaw::onTriggerExit(rc::Collider& other) {
    if (other.object().compareTag("rocksBundle")) flag = false;
    if (other.object().compareTag("dumperArea")) dumperFlag = false;
}

}  // namespace game
