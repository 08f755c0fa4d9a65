#include "game/tutorials/gastut.h"

#include "game/common/saved_ints.h"
#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "game/state/saved_progress.h"
#include "platform/ui/image.h"

namespace game {

void gastut::describe(rc::TypeBuilder<gastut>& t) {
    t.field("btn", &gastut::btn)
        .field("GAS2", &gastut::GAS2)
        .field("hndimg", &gastut::hndimg)
        .field("textimg", &gastut::textimg)
        .field("NEXTIMG", &gastut::NEXTIMG)
        .field("nextindicator", &gastut::nextindicator)
        .field("NEXTIMG2", &gastut::NEXTIMG2)
        .field("NEXTIMG3", &gastut::NEXTIMG3)
        .field("nextindicator2", &gastut::nextindicator2)
        .method("firstpress", &gastut::firstpress);
}

void gastut::start() {
    btn = rc::Color{1, 1, 1, 1};
    const bool taught = savedInt(*this, saved::kGas) != 0;
    setActive(hndimg, !taught);
    // Its instruction goes with the hand: once taught it would otherwise stay on screen
    // in every later mission, since only the first press hides it.
    setActive(textimg, !taught);
    enableHighlight(&object(), !taught);
}

void gastut::firstpress() {
    if (currentLevel() != 0) return;
    if (savedInt(*this, saved::kGas) == 0) {
        enableHighlight(&object(), false);
        showHint("Good job drive now press break ", 1);
        saveInt(*this, saved::kGas, 1);
        enableControl(NEXTIMG, true);
        enableHighlight(NEXTIMG, true);
        setActive(nextindicator, true);
        startRoutine(HideHelp());
    }
    // The second stage follows the brake step, whether or not the first one ran just now.
    if (savedInt(*this, saved::kBreak) == 1 && savedInt(*this, saved::kGas2) == 0) {
        showSecondStage();
        saveInt(*this, saved::kGas2, 1);
    }
}

void gastut::update() {
    if (savedInt(*this, saved::kGas) == 1)
        if (auto* image = object().getComponent<rc::Image>()) image->color = btn;
    if (savedInt(*this, saved::kGas2) == 1 && !GAS2) {
        showSecondStage();
        GAS2 = true;
        saveInt(*this, saved::kGas2, 2);
    }
}

void gastut::showSecondStage() {
    enableControl(NEXTIMG2, true);
    enableControl(NEXTIMG3, true);
    setActive(nextindicator2, true);
}

rc::Routine gastut::HideHelp() {
    setActive(hndimg, false);
    co_await rc::waitSeconds(3);
    setActive(textimg, false);
}

}  // namespace game
