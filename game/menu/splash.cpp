/*
 * Drives the splash through delayed calls: awake schedules EnablePrivacy, and Close later
 * schedules LoadMenu. The two animator flags are only ever set to true here, as the panel opens
 * and closes once.
 */
#include "game/menu/splash.h"

#include "game/menu/menu_common.h"
#include "platform/anim/animator.h"
#include "platform/scene/scene_manager.h"

namespace game {

void Splash::describe(rc::TypeBuilder<Splash>& t) {
    t.field("time", &Splash::time)
        .field("privacyPanel", &Splash::privacyPanel)
        .field("Loading", &Splash::Loading)
        .method("Close", &Splash::Close)
        .method("EnablePrivacy", &Splash::EnablePrivacy)
        .method("LoadMenu", &Splash::LoadMenu);
}

void Splash::awake() {
    // The time scale belongs to the engine, not to the scene, so a value left by an earlier scene
    // is put back to normal speed.
    engine().time().setTimeScale(1);
    invoke("EnablePrivacy", 0.2f);
}

void Splash::EnablePrivacy() {
    if (rc::Object* panel = privacyPanel.get())
        if (auto* animator = panel->getComponent<rc::Animator>())
            animator->setBool("enablePanel", true);
}

void Splash::Close() {
    if (rc::Object* panel = privacyPanel.get())
        if (auto* animator = panel->getComponent<rc::Animator>())
            animator->setBool("disablePanel", true);
    menu::playClickSound(engine());
    // Scheduled outside the panel checks, so the menu is still reached when the panel or its
    // animator is missing.
    invoke("LoadMenu", time);
    if (rc::Object* loading = Loading.get()) loading->setActive(true);
}

void Splash::LoadMenu() {
    if (auto* scenes = engine().findSystem<rc::SceneManager>()) scenes->loadScene("Menu");
}

}  // namespace game
