/*
 * Runs a timed hand-over once an excavator collider enters the spot. onTriggerEnter does the
 * immediate part and queues two delayed calls: SetPOS at 0.5 s and disableDimPanel at 1.0 s.
 * SetPOS makes the excavator kinematic and disableDimPanel releases it, so the delays must keep
 * that order.
 */
#include "game/missions/excavator_stop_spot.h"

#include "game/common/scene_ops.h"
#include "platform/physics/box_collider.h"

namespace game {

// The method names registered here are the strings that invoke() passes in onTriggerEnter, so
// rename both together.
void ExcavatorStopSpot::describe(rc::TypeBuilder<ExcavatorStopSpot>& t) {
    t.field("excavator", &ExcavatorStopSpot::excavator)
        .field("excPosition", &ExcavatorStopSpot::excPosition)
        .field("dimmingPanel", &ExcavatorStopSpot::dimmingPanel)
        .field("joysticks", &ExcavatorStopSpot::joysticks)
        .method("EnableJoysticks", &ExcavatorStopSpot::EnableJoysticks)
        .method("SetPOS", &ExcavatorStopSpot::SetPOS)
        .method("disableDimPanel", &ExcavatorStopSpot::disableDimPanel);
}

void ExcavatorStopSpot::onTriggerEnter(rc::Collider& other) {
    const std::string& name = other.object().name();
    if (name != "Body" && name != "MainControl") return;
    // The box going off is what makes the spot fire once; a second excavator collider
    // reported in the same physics step finds it off already.
    auto* box = object().getComponent<rc::BoxCollider>();
    // A spot without a box collider skips this check and still runs the sequence.
    if (box && !box->enabled()) return;

    setActive(dimmingPanel, true);
    invoke("SetPOS", 0.5f);
    invoke("disableDimPanel", 1.0f);
    if (box) box->setEnabled(false);
    if (rc::Object* marker = childAt(&object(), 0)) marker->setActive(false);
    if (rc::Object* marker = childAt(&object(), 1)) marker->setActive(false);
    EnableJoysticks();
}

void ExcavatorStopSpot::EnableJoysticks() {
    rc::Object* group = joysticks.get();
    // The images of both sticks are enabled first, then those of each stick's own children 0 and
    // 1.
    for (size_t i = 0; i < 2; ++i) enableImage(childAt(group, i), true);
    for (size_t i = 0; i < 2; ++i) {
        rc::Object* stick = childAt(group, i);
        enableImage(childAt(stick, 0), true);
        enableImage(childAt(stick, 1), true);
    }
}

void ExcavatorStopSpot::SetPOS() {
    rc::Object* exc = excavator.get();
    rc::Object* marker = excPosition.get();
    // Without a marker the excavator is neither moved nor made kinematic.
    if (!exc || !marker) return;
    exc->transform().setEulerAngles(marker->transform().eulerAngles());
    exc->transform().setLocalPosition(marker->transform().localPosition());
    setKinematic(exc, true);
}

void ExcavatorStopSpot::disableDimPanel() {
    setActive(dimmingPanel, false);
    setKinematic(excavator.get(), false);
    // Comes last because it switches off the object this component sits on.
    object().setActive(false);
}

}  // namespace game
