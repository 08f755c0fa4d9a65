/*
 * Counts trigger entries by objects named "Cube" and acts on the total in levels 4 and 15.
 * onTriggerEnter only raises the shared counters, while update polls them and carries out the
 * result. awake has to come first, because it clears counts left by an earlier play.
 */
#include "game/missions/switching.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace game {

void switching::describe(rc::TypeBuilder<switching>& t) {
    // Level 15 only counts; the level-4 stage objects are wired where that stage lives.
    t.field("parking", &switching::parking)
        .optional()
        .field("thisobj", &switching::thisobj)
        .optional()
        .field("buldozer", &switching::buldozer)
        .optional()
        .field("arrow", &switching::arrow)
        .optional();
}

void switching::awake() {
    rc::Object* top = &object();
    while (top->parent()) top = top->parent();
    // With two volumes in one scene, the first awake stores the root and zeroes the counts; the
    // second finds the same root and leaves them alone.
    if (countedScene_.get().get() != top) {
        count = 0;
        count2 = 0;
        countedScene_ = top->ref();
    }
}

void switching::onTriggerEnter(rc::Collider& other) {
    if (other.object().name() != "Cube") return;
    const int level = currentLevel();
    if (level == 4)
        count += 1;
    else if (level == 15)
        count2 += 1;
}

void switching::update() {
    const int level = currentLevel();
    if (level == 4 && count >= kCubes) {
        setActive(parking, true);
        if (rc::Object* stage = thisobj.get()) engine().destroy(*stage);
        addNavigationTarget(buldozer, parking);
        setActive(arrow, false);
        showHint("Very Nice driver Now go to your garrage", 5);
        setKinematic(&object(), true);
        // The count stays at ten or more, so disabling the component keeps this branch from
        // running again every frame.
        setEnabled(false);
    } else if (level == 15 && count2 >= kCubes && !won_) {
        // Level 15 leaves the component enabled, so this latch is what limits the report to one
        // per component.
        won_ = true;
        reportSuccess();
    }
}

}  // namespace game
