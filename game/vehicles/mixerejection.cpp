/*
 * Converts the chute's trigger contacts into pours. Entering a small hole adds to the shared
 * count, which update() compares with the goal, whereas staying on the large target grows its
 * shape until the measured scale is nearly full.
 */
#include "game/vehicles/mixerejection.h"

#include "game/state/general.h"
#include "game/vehicles/tool_support.h"
#include "platform/anim/tween_system.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"

namespace game {

namespace {
const rc::Vec3 kSmallFull{20, 25.3192f, 20};
// onTriggerStay() tests the scale against 69 to 70, so a change of this x needs a matching change
// there.
const rc::Vec3 kLargeFull{70, 35.3192f, 70};

void disableBox(rc::Object& target) {
    if (auto* box = target.getComponent<rc::BoxCollider>()) box->setEnabled(false);
}
}  // namespace

void mixerejection::describe(rc::TypeBuilder<mixerejection>& t) {
    t.field("previousmission", &mixerejection::previousmission).optional();
}

void mixerejection::start() {
    count = 0;
}

void mixerejection::update() {
    if (reported_ || count.get() < kPoursToFinish) return;
    // The count stays at 55 or more afterwards, so this latch keeps the report from repeating each
    // frame.
    reported_ = true;
    reportSuccess();
}

void mixerejection::onTriggerEnter(rc::Collider& other) {
    rc::Object& hole = other.object();
    if (!hole.compareTag("Ejectmixer2")) return;
    setActive(object().child(0), true);
    if (rc::Object* shape = hole.child(0)) {
        // Read before the tween starts, so the size left by earlier pours decides: at 4 the hole
        // grows and stays open, at 20 it closes.
        const float x = shape->transform().localScale().x;
        rc::tweenLocalScale(engine(), *shape, kSmallFull, 1.0f);
        if (x >= 10 && x <= 20) disableBox(hole);
    }
    count = count.get() + 1;
}

void mixerejection::onTriggerStay(rc::Collider& other) {
    rc::Object& target = other.object();
    if (General::CurrentLevel.get() != kLargePourLevel || !target.compareTag("Ejectmixer")) return;
    rc::Object* shape = target.child(0);
    setActive(object().child(0), true);
    if (shape) rc::tweenLocalScale(engine(), *shape, kLargeFull, 1.0f);
    const float x = shape ? shape->transform().localScale().x : 0.0f;
    // A target without a shape reads as 0 and never completes. The effect was switched on earlier
    // in this same call, so it has to be switched off here.
    if (x >= 69 && x <= 70) {
        setActive(object().child(0), false);
        disableBox(target);
        setActive(target.child(1), false);
        showHint("Good job now go to the last point", 3);
        setActive(previousmission, true);
    }
}

void mixerejection::onTriggerExit(rc::Collider& other) {
    if (other.object().compareTag("Ejectmixer2") || other.object().compareTag("Ejectmixer"))
        setActive(object().child(0), false);
}

}  // namespace game
