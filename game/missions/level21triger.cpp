/*
 * Links two trigger-driven stages through the patch's scale. onTriggerStay starts a growth tween
 * on child 0 while the bed is tipped, and update watches `patch` separately until it is large
 * enough to switch vehicles. `park` then latches, so the switch runs once.
 */
#include "game/missions/level21triger.h"

#include "game/missions/level4.h"
#include "game/missions/mission_helpers.h"
#include "platform/anim/tween_system.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace game {

void level21triger::describe(rc::TypeBuilder<level21triger>& t) {
    t.field("patch", &level21triger::patch)
        .field("originl_dumper", &level21triger::originl_dumper)
        .field("dummy_dumper", &level21triger::dummy_dumper)
        .field("orignlexcavator", &level21triger::orignlexcavator)
        .field("excavatordummy", &level21triger::excavatordummy)
        .field("left", &level21triger::left)
        .field("right", &level21triger::right)
        .field("dimmingpanel", &level21triger::dimmingpanel)
        .field("arrow", &level21triger::arrow)
        .field("particle", &level21triger::particle)
        .field("park", &level21triger::park);
}

void level21triger::start() {
    rc::Object* excavator = orignlexcavator.get();
    rc::Object* dummy = excavatordummy.get();
    // Places the real excavator exactly on its dummy beforehand, so swapping the two at the
    // hand-over shows no jump.
    if (excavator && dummy) {
        excavator->transform().setPosition(dummy->transform().position());
        excavator->transform().setRotation(dummy->transform().rotation());
    }
    // Overrides any value the scene gave the registered field.
    park = false;
}

void level21triger::onTriggerStay(rc::Collider& other) {
    if (mission::nameOf(other) != "DumperBackTrigger" || currentLevel() != 20) return;
    // The tilt is read through the shared Level4 instance; without one the patch does not grow.
    Level4* unloading = Level4::instance.get();
    if (!unloading || !unloading->bedTipped()) return;
    // The tween aims for full scale over 2 s, so the 0.9 threshold is passed before it ends.
    if (rc::Object* grower = childAt(object().ref(), 0))
        rc::tweenLocalScale(engine(), *grower, {1.0f, 1.0f, 1.0f}, 2.0f);
}

void level21triger::update() {
    rc::Object* p = patch.get();
    // With a local x scale of 0.89 nothing happens yet; at 0.9 the hand-over runs in that frame.
    if (park || !p || p->transform().localScale().x < kHandOverScale) return;
    setActive(arrow, true);
    setActive(dimmingpanel, true);
    setActive(originl_dumper, false);
    setActive(dummy_dumper, true);
    setActive(excavatordummy, false);
    setActive(orignlexcavator, true);
    showControl(left);
    showControl(right);
    // The panel goes on and off within this one call, so it is already hidden when the hand-over
    // ends.
    setActive(dimmingpanel, false);
    showHint("Now Collect all the mud with excavator and pour it to waste material", 5.0f);
    setActive(particle, false);
    park = true;
}

}  // namespace game
