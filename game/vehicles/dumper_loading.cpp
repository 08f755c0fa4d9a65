/*
 * Swaps each tagged rock that enters the trigger for a load shown in the bed. start() looks up the
 * loads by name and may override the target for the current level; onTriggerEnter then uses num
 * both as the child to show and as the running total.
 */
#include "game/vehicles/dumper_loading.h"

#include "game/state/general.h"
#include "game/vehicles/tool_support.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace game {

void DumperLoading::describe(rc::TypeBuilder<DumperLoading>& t) {
    t.field("num", &DumperLoading::num)
        .field("dumperRocks", &DumperLoading::dumperRocks)
        .optional()
        .field("counterTarget", &DumperLoading::counterTarget);
}

int DumperLoading::counterTargetFor(int level) {
    switch (level) {
        case 4:
        case 6:
            return 3;
        case 11:
            return 2;
        default:
            return -1;
    }
}

void DumperLoading::start() {
    if (rc::Object* o = engine().find("Rocks-Dumper")) dumperRocks = o->ref();
    // A result of -1 keeps the target already set, while level 11 replaces it with 2.
    if (int target = counterTargetFor(General::CurrentLevel); target >= 0) counterTarget = target;
}

void DumperLoading::onTriggerEnter(rc::Collider& other) {
    if (!other.object().compareTag("snowyRock")) return;
    other.object().setActive(false);
    setActive(childAt(dumperRocks, static_cast<size_t>(num)), true);
    // With a target of 3, num goes 1, 2, 3 and then stays at 3.
    if (++num >= counterTarget) num = counterTarget;
}

}  // namespace game
