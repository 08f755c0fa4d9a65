/*
 * Switches between camera views by keeping only the one at index count active. LEFT and RIGHT move
 * the index and call show, onEnable calls it for the remembered index, and BackBtn turns the views
 * off and brings the main panel and backdrop back.
 */
#include "game/menu/vehicles_show.h"

#include "game/menu/menu_common.h"

namespace game {

void VehiclesShow::describe(rc::TypeBuilder<VehiclesShow>& t) {
    t.field("MainPanel", &VehiclesShow::MainPanel)
        .field("MainTransform", &VehiclesShow::MainTransform)
        .field("cams", &VehiclesShow::cams)
        .method("LEFT", &VehiclesShow::LEFT)
        .method("RIGHT", &VehiclesShow::RIGHT)
        .method("BackBtn", &VehiclesShow::BackBtn);
}

void VehiclesShow::show() {
    // Every view is set, not just the old and new one, so any starting state is corrected: with 4
    // views and count 2, views 0, 1 and 3 go off. Empty slots are skipped.
    for (size_t i = 0; i < cams.size(); ++i)
        if (rc::Object* cam = cams[i].get()) cam->setActive(static_cast<int>(i) == count);
}

void VehiclesShow::onEnable() {
    if (rc::Object* backdrop = MainTransform.get()) backdrop->setActive(false);
    show();
}

void VehiclesShow::LEFT() {
    menu::playClickSound(engine());
    // With no views there is nothing to step through; the remembered index stays valid.
    if (cams.empty()) return;
    count = count - 1;
    // With 5 views, a step left from 0 gives -1 and wraps to 4.
    if (count < 0) count = static_cast<int>(cams.size()) - 1;
    show();
}

void VehiclesShow::RIGHT() {
    menu::playClickSound(engine());
    if (cams.empty()) return;
    count = count + 1;
    // With 5 views, a step right from 4 gives 5 and wraps to 0.
    if (count > static_cast<int>(cams.size()) - 1) count = 0;
    show();
}

void VehiclesShow::BackBtn() {
    menu::playClickSound(engine());
    for (auto& cam : cams)
        if (rc::Object* o = cam.get()) o->setActive(false);
    if (rc::Object* panel = MainPanel.get()) panel->setActive(true);
    if (rc::Object* backdrop = MainTransform.get()) backdrop->setActive(true);
    // Switching off its own object lets the next activation run onEnable, which hides the backdrop
    // and restores the view.
    object().setActive(false);
}

}  // namespace game
