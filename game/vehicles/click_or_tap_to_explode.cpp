/*
 * Wears down this rock's health while it touches the crusher's body and a roller runs, then bursts
 * it. Entering contact clears flag and starts the display and sound, each further step takes
 * health from the CrusherRock on the same object, and burst() or the exit switches everything off.
 * burst() needs flag to be false and sets it, so a contact counts the rock once.
 */
#include "game/vehicles/click_or_tap_to_explode.h"

#include "game/vehicles/crusher.h"
#include "game/vehicles/crusher_rock.h"
#include "game/vehicles/tool_support.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/minimap_marker.h"

namespace game {

namespace {
bool isCrusherBody(const rc::Collider& c) {
    return c.object().name() == "Crusher_New";
}
}  // namespace

void ClickOrTapToExplode::describe(rc::TypeBuilder<ClickOrTapToExplode>& t) {
    t.field("obj", &ClickOrTapToExplode::obj)
        .optional()
        .field("flag", &ClickOrTapToExplode::flag)
        .field("healthVal", &ClickOrTapToExplode::healthVal)
        .method("StartExplosion", &ClickOrTapToExplode::StartExplosion);
}

// A true result also proves that obj resolves, which is why onCollisionStay and burst() use it
// unchecked.
bool ClickOrTapToExplode::crushing(const rc::Collider& other) const {
    const Crusher* crusher = obj.get();
    return crusher && crusher->rolling() && isCrusherBody(other);
}

// The source sits on the crusher, not on the rock, so the sound has to be stopped explicitly
// before the rock is destroyed.
void ClickOrTapToExplode::crushSound(bool on) {
    rc::Object* body = engine().find("Crusher_New");
    auto* source = body ? body->getComponent<rc::AudioSource>() : nullptr;
    if (!source) return;
    if (on)
        source->Play();
    else
        source->Stop();
}

void ClickOrTapToExplode::onCollisionEnter(rc::Collider& other) {
    if (!crushing(other)) return;
    flag = false;
    if (auto* rock = object().getComponent<CrusherRock>()) setActive(rock->healthBarGO, true);
    crushSound(true);
}

void ClickOrTapToExplode::onCollisionStay(rc::Collider& other) {
    if (!crushing(other)) return;
    auto* rock = object().getComponent<CrusherRock>();
    if (!rock) return;
    obj->setEffects(true);
    // Contact forces do not move a kinematic body, so the rock stays put while it is worn down.
    if (auto* body = object().getComponent<rc::Rigidbody>()) body->isKinematic = true;
    rock->health -= kDamagePerStep;
    healthVal = rock->health;
    if (rc::Image* bar = rock->healthBar.get()) bar->setFillAmount(healthVal);
    // The last step can overshoot, for example from 0.004 to -0.004, hence the test for zero or
    // less.
    if (rock->health <= 0 && !flag) burst();
}

void ClickOrTapToExplode::burst() {
    flag = true;
    obj->counter += 1;
    if (auto* rock = object().getComponent<CrusherRock>()) setActive(rock->healthBarGO, false);
    if (auto* marker = object().getComponent<rc::MinimapMarker>()) marker->setEnabled(false);
    obj->setEffects(false);
    crushSound(false);
    StartExplosion();
}

void ClickOrTapToExplode::StartExplosion() {
    // The message goes first, while the rock and its children still exist to receive it.
    object().broadcastMessage("Explode");
    engine().destroy(object());
}

void ClickOrTapToExplode::onCollisionExit(rc::Collider& other) {
    // The rollers are not tested here, so effects and sound also stop when the rollers halted
    // before the contact ended.
    if (!isCrusherBody(other)) return;
    flag = true;
    if (auto* rock = object().getComponent<CrusherRock>()) setActive(rock->healthBarGO, false);
    if (Crusher* crusher = obj.get()) crusher->setEffects(false);
    crushSound(false);
}

}  // namespace game
