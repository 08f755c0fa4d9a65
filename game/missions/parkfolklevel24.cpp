/*
 * Hands play from the forklift to the deploy truck in level index 23. start() moves the truck onto
 * its dummy beforehand, so the exchange at arrival happens on the spot; the arrival then schedules
 * wait() to clear the screen.
 */
#include "game/missions/parkfolklevel24.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/physics/collider.h"

namespace game {

void parkfolklevel24::describe(rc::TypeBuilder<parkfolklevel24>& t) {
    t.field("folklifter", &parkfolklevel24::folklifter)
        .field("folkliftrctrl", &parkfolklevel24::folkliftrctrl)
        .field("orignltruckdeploy", &parkfolklevel24::orignltruckdeploy)
        .field("dummytruck", &parkfolklevel24::dummytruck)
        .field("parking", &parkfolklevel24::parking)
        .field("dimingpanel", &parkfolklevel24::dimingpanel)
        .method("wait", &parkfolklevel24::wait);
}

void parkfolklevel24::start() {
    if (currentLevel() != 23) return;
    rc::Object* truck = orignltruckdeploy.get();
    rc::Object* dummy = dummytruck.get();
    // Both ends are needed to copy the pose; with either one absent the truck keeps its scene
    // position.
    if (!truck || !dummy) return;
    truck->transform().setRotation(dummy->transform().rotation());
    truck->transform().setPosition(dummy->transform().position());
}

void parkfolklevel24::onTriggerEnter(rc::Collider& other) {
    if (currentLevel() != 23) return;
    const std::string& name = other.object().name();
    if (name != "Body" && name != "DumperTrigger" && name != "Cube") return;
    setActive(dimingpanel, true);
    setActive(folkliftrctrl, false);
    setActive(folklifter, false);
    setActive(parking, true);
    // The dummy goes as the truck appears, since both stand in the same place and would otherwise
    // overlap.
    setActive(dummytruck, false);
    setActive(orignltruckdeploy, true);
    addNavigationTarget(orignltruckdeploy, parking);
    // The call is made by name, so this string must match the one registered in describe().
    invoke("wait", 2);
}

void parkfolklevel24::wait() {
    setActive(dimingpanel, false);
    object().setActive(false);
}

}  // namespace game
