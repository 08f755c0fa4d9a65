/*
 * Gives the mission scripts small scene operations that tolerate gaps in the scene: an absent
 * object, component, panel or store makes the call do nothing. The helpers build on each other,
 * with childOf() and enableImage() accepting null so that the control functions can chain them
 * without checks of their own. Level, hint and success calls go through shared state instead of an
 * object passed in.
 */
#include "game/missions/staging_calls.h"

#include "game/level/runtimeinstruction.h"
#include "game/level/ui_script.h"
#include "game/state/general.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/navigation_hud.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::staging {

void setActive(const rc::Ref<rc::Object>& object, bool active) {
    if (rc::Object* o = object.get()) o->setActive(active);
}

// Checks the index before asking for the child, so index 1 on an object with one child gives null.
rc::Object* childOf(const rc::Object* object, size_t index) {
    if (!object || index >= object->childCount()) return nullptr;
    return object->child(index);
}

void enableImage(const rc::Object* object, bool enabled) {
    if (!object) return;
    if (auto* image = object->getComponent<rc::Image>()) image->setEnabled(enabled);
}

// Turns on the images of the control and its first two children; it has no way to hide them and
// leaves text labels alone, unlike enableControl().
void showControl(const rc::Ref<rc::Object>& control) {
    rc::Object* o = control.get();
    enableImage(o, true);
    enableImage(childOf(o, 0), true);
    enableImage(childOf(o, 1), true);
}

void enableControl(const rc::Ref<rc::Object>& control, bool enabled) {
    rc::Object* o = control.get();
    if (!o) return;
    enableImage(o, enabled);
    // Covers children 0 and 1 only, each with its image and its text label; a control with fewer
    // children simply has less to switch.
    for (size_t i = 0; i < 2; ++i) {
        rc::Object* part = childOf(o, i);
        enableImage(part, enabled);
        if (part)
            if (auto* label = part->getComponent<rc::Text>()) label->setEnabled(enabled);
    }
}

void enableHighlight(const rc::Object* object, bool enabled) {
    if (!object) return;
    if (auto* animator = object->getComponent<rc::Animator>()) animator->setEnabled(enabled);
}

void enableCollider(const rc::Ref<rc::Object>& object, bool enabled) {
    if (rc::Object* o = object.get())
        if (auto* collider = o->getComponent<rc::Collider>()) collider->setEnabled(enabled);
}

void setKinematic(const rc::Object* object, bool kinematic) {
    if (!object) return;
    if (auto* body = object->getComponent<rc::Rigidbody>()) body->isKinematic = kinematic;
}

// The target is registered with the vehicle's own NavigationHud, so a vehicle without one gets no
// target.
void addNavigationTarget(const rc::Ref<rc::Object>& vehicle, const rc::Ref<rc::Object>& target) {
    rc::Object* v = vehicle.get();
    rc::Object* t = target.get();
    if (!v || !t) return;
    if (auto* hud = v->getComponent<rc::NavigationHud>()) hud->addNavigationTarget(*t);
}

// Copies position and rotation but not scale, and does so once: the object does not follow the
// marker afterwards.
void placeOn(const rc::Ref<rc::Object>& object, const rc::Ref<rc::Object>& marker) {
    rc::Object* o = object.get();
    rc::Object* m = marker.get();
    if (!o || !m) return;
    o->transform().setPosition(m->transform().position());
    o->transform().setRotation(m->transform().rotation());
}

void showHint(const std::string& text, float seconds) {
    if (runtimeinstruction* panel = runtimeinstruction::instance.get().get())
        panel->showins(text, seconds);
}

void reportSuccess() {
    // The controller's function is called by name, so renaming it there means changing this string
    // too.
    if (UIScript* controller = UIScript::instance.get().get()) controller->call("SuccessFunction");
}

int currentLevel() {
    return General::CurrentLevel;
}

int savedInt(const rc::Component& from, const char* key) {
    auto* store = from.engine().findSystem<rc::SettingsStore>();
    // Returns 0 when there is no store, which a caller cannot tell from a saved 0.
    return store ? store->getInt(key) : 0;
}

void saveInt(const rc::Component& from, const char* key, int value) {
    // Without a store the value is dropped, and a later savedInt() gives 0.
    if (auto* store = from.engine().findSystem<rc::SettingsStore>()) store->setInt(key, value);
}

}  // namespace game::staging
