/*
 * Runs a take-and-dump cycle on trigger contacts, with flag and dumperFlag as its state. Entering
 * the heap shows the bucket's load, entering the bed arms a dump, and the stay handler performs it
 * once the tilt fits, advancing num and the bar until the fourth dump reports success.
 */
#include "game/vehicles/mud_jaw.h"

#include "game/state/general.h"
#include "game/vehicles/excavator_jaw.h"
#include "game/vehicles/tool_support.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"

namespace game {

namespace {
constexpr float kFill[] = {0.25f, 0.5f, 0.75f, 1.0f};  // by the count before the dump
constexpr size_t kMudLoadChild = 8;

bool mudLevel() {
    return General::CurrentLevel.get() == MudJaw::kMudLevel;
}
}  // namespace

void MudJaw::describe(rc::TypeBuilder<MudJaw>& t) {
    t.field("num", &MudJaw::num)
        .field("flag", &MudJaw::flag)
        .field("dumperFlag", &MudJaw::dumperFlag)
        .field("lvlCompleteFlag", &MudJaw::lvlCompleteFlag)
        .field("dumperRocks", &MudJaw::dumperRocks)
        .optional()
        .field("fillBar", &MudJaw::fillBar)
        .optional();
}

void MudJaw::start() {
    if (mudLevel())
        if (auto* box = object().getComponent<rc::BoxCollider>()) box->setEnabled(true);
    // The bar's frame is shown at every level; only the collider above depends on the mud level.
    if (rc::Object* bar = fillBar.get()) setActive(bar->parent(), true);
}

void MudJaw::onTriggerEnter(rc::Collider& other) {
    if (!mudLevel()) return;
    if (other.object().compareTag("mudArea") && !flag) {
        flag = true;
        setActive(object().child(kMudLoadChild), true);
    } else if (other.object().compareTag("dumperArea")) {
        dumperFlag = true;
    }
}

void MudJaw::onTriggerStay(rc::Collider& other) {
    if (!mudLevel()) return;
    if (!other.object().compareTag("dumperArea") || !dumperFlag) return;
    if (!inDumpWindow(localAngleZ(&object()))) return;

    // Disarming first limits an entry to one dump, though stay calls may go on while the bucket is
    // tilted; leaving and entering again rearms it.
    dumperFlag = false;
    setActive(object().child(kMudLoadChild), false);
    setActive(childAt(dumperRocks, static_cast<size_t>(num)), true);
    // num still excludes this dump: at 2 the bar goes to 0.75, and num then becomes 3.
    if (rc::Image* bar = fillBar ? fillBar->getComponent<rc::Image>() : nullptr)
        bar->setFillAmount(kFill[num < 0 ? 0 : num > 3 ? 3 : num]);
    // Later dumps put num back to 4, and lvlCompleteFlag keeps them from reporting again.
    if (++num >= 4) {
        num = 4;
        if (!lvlCompleteFlag) {
            lvlCompleteFlag = true;
            reportSuccess();
        }
    }
}

void MudJaw::onTriggerExit(rc::Collider& other) {
    if (!mudLevel()) return;
    if (other.object().compareTag("mudArea")) flag = false;
    if (other.object().compareTag("dumperArea")) dumperFlag = false;
}

}  // namespace game
