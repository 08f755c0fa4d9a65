/*
 * Changes vehicles at the park point, by level index. start places the excavator, update sets its
 * HUD each frame, and the arrival of the right vehicle leads to handBack, which swaps the objects
 * and destroys the point. The HUD updates end with the point, as they run on the same object.
 */
#include "game/missions/controlswitinginpark.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/services/navigation_hud.h"

namespace game {

void controlswitinginpark::describe(rc::TypeBuilder<controlswitinginpark>& t) {
    t.field("dimmingpanel", &controlswitinginpark::dimmingpanel)
        .field("excavtororigl", &controlswitinginpark::excavtororigl)
        .field("excavtordummy", &controlswitinginpark::excavtordummy)
        .field("orignldumper", &controlswitinginpark::orignldumper)
        .optional()
        .field("dummydumper", &controlswitinginpark::dummydumper)
        .optional()
        .field("posexcavator", &controlswitinginpark::posexcavator)
        .optional()
        .field("left", &controlswitinginpark::left)
        .optional()
        .field("right", &controlswitinginpark::right)
        .optional()
        .field("folkcontrols", &controlswitinginpark::folkcontrols)
        .optional();
}

void controlswitinginpark::start() {
    // In other levels the excavator stays where the scene put it.
    if (currentLevel() == 6) placeOn(excavtororigl, posexcavator);
}

void controlswitinginpark::update() {
    if (rc::Object* exc = excavtororigl.get())
        if (auto* hud = exc->getComponent<rc::NavigationHud>())
            hud->setEnabled(currentLevel() != 6);
}

void controlswitinginpark::onTriggerEnter(rc::Collider& other) {
    if (handedBack_) return;
    const int level = currentLevel();
    const std::string& name = other.object().name();
    // Level and name have to match together: a "Trolly" arriving in level index 7 changes nothing.
    if (level == 6 && name == "Trolly") {
        handBack();
    } else if (level == 7 && name == "forklifter") {
        // handBack has already requested this object's destruction, so the steps after it, which
        // still read a member, need the object to live until this call returns.
        handBack();
        other.object().setActive(false);
        setActive(folkcontrols, false);
    }
}

void controlswitinginpark::handBack() {
    // Set before the swaps, so a contact raised by the objects shown below cannot start a second
    // hand-back.
    handedBack_ = true;
    setActive(dimmingpanel, true);
    // The pairs swap in opposite directions: the truck's working object gives way to its dummy,
    // while the excavator's dummy gives way to the working one.
    setActive(dummydumper, true);
    setActive(excavtordummy, false);
    setActive(excavtororigl, true);
    setActive(orignldumper, false);
    showControl(left);
    showControl(right);
    setActive(dimmingpanel, false);
    engine().destroy(object());
}

}  // namespace game
