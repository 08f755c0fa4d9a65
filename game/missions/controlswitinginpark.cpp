#include "game/missions/controlswitinginpark.h"

#include "game/missions/staging_calls.h"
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
    if (staging::currentLevel() == 6) staging::placeOn(excavtororigl, posexcavator);
}

void controlswitinginpark::update() {
    if (rc::Object* exc = excavtororigl.get())
        if (auto* hud = exc->getComponent<rc::NavigationHud>())
            hud->setEnabled(staging::currentLevel() != 6);
}

void controlswitinginpark::onTriggerEnter(rc::Collider& other) {
    if (handedBack_) return;
    const int level = staging::currentLevel();
    const std::string& name = other.object().name();
    if (level == 6 && name == "Trolly") {
        handBack();
    } else if (level == 7 && name == "forklifter") {
        handBack();
        other.object().setActive(false);
        staging::setActive(folkcontrols, false);
    }
}

void controlswitinginpark::handBack() {
    handedBack_ = true;
    staging::setActive(dimmingpanel, true);
    staging::setActive(dummydumper, true);
    staging::setActive(excavtordummy, false);
    staging::setActive(excavtororigl, true);
    staging::setActive(orignldumper, false);
    staging::showControl(left);
    staging::showControl(right);
    staging::setActive(dimmingpanel, false);
    engine().destroy(object());
}

}  // namespace game
