#include "game/level/ui_script.h"

#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void UIScript::describe(rc::TypeBuilder<UIScript>& t) {
    t.field("tictic", &UIScript::tictic).optional()
        .field("letterPause", &UIScript::letterPause)
        .field("message", &UIScript::message)
        .field("textComp", &UIScript::textComp).optional()
        .field("cam", &UIScript::cam).optional()
        .field("btn_pause", &UIScript::btn_pause)
        .field("objective", &UIScript::objective)
        .field("dia_pause", &UIScript::dia_pause)
        .field("dia_success", &UIScript::dia_success)
        .field("dia_failed", &UIScript::dia_failed)
        .field("dia_settings", &UIScript::dia_settings)
        .field("btn_okay", &UIScript::btn_okay)
        .field("truckopn", &UIScript::truckopn).optional()
        .field("LevelsParent", &UIScript::LevelsParent)
        .field("environment", &UIScript::environment).optional()
        .field("rateUsPopup", &UIScript::rateUsPopup)
        .field("rateGroup", &UIScript::rateGroup)
        .field("notePanel", &UIScript::notePanel).optional()
        .field("stars", &UIScript::stars)
        .field("emojis", &UIScript::emojis)
        .field("objText", &UIScript::objText)
        .field("scoreText", &UIScript::scoreText)
        .field("rateUsResponse", &UIScript::rateUsResponse)
        .field("ThirdPerson", &UIScript::ThirdPerson)
        .field("TPSCAM", &UIScript::TPSCAM)
        .field("drvcanvas", &UIScript::drvcanvas)
        .field("tpscanvas", &UIScript::tpscanvas)
        .field("levels", &UIScript::levels).optional()
        .field("POS", &UIScript::POS)
        .field("toturialobj", &UIScript::toturialobj).optional()
        .field("folklifr", &UIScript::folklifr).optional()
        .field("canvassdrv", &UIScript::canvassdrv).optional()
        .field("dummyfolk", &UIScript::dummyfolk).optional()
        .field("cam24", &UIScript::cam24).optional()
        .field("score", &UIScript::score)
        .field("objTextArray", &UIScript::objTextArray)
        .field("scoreArray", &UIScript::scoreArray)
        .field("dumper", &UIScript::dumper).optional()
        .field("twentyfive", &UIScript::twentyfive).optional()
        .field("loadingScreenBG", &UIScript::loadingScreenBG)
        .field("loadingBar", &UIScript::loadingBar)
        .field("successFlag", &UIScript::successFlag)
        .field("instantiatedEnv", &UIScript::instantiatedEnv).optional()
        .field("cam15", &UIScript::cam15).optional()
        .field("TIMER", &UIScript::TIMER)
        .field("storePageUrl", &UIScript::storePageUrl)
        .method("SuccessFunction", &UIScript::SuccessFunction)
        .method("FailFunction", &UIScript::FailFunction)
        .method("Btn_Paused", &UIScript::Btn_Paused)
        .method("Btn_Resume", &UIScript::Btn_Resume)
        .method("Btn_Restart", &UIScript::Btn_Restart)
        .method("Btn_Next", &UIScript::Btn_Next)
        .method("Btn_MainMenu", &UIScript::Btn_MainMenu)
        .method("BtnLevels", &UIScript::BtnLevels)
        .method("VehicleSelection", &UIScript::VehicleSelection)
        .method("Btn_Settings", &UIScript::Btn_Settings)
        .method("Settings_Back", &UIScript::Settings_Back)
        .method("BtnOk", &UIScript::BtnOk)
        .method("Stars", &UIScript::Stars)
        .method("RateUs", &UIScript::RateUs)
        .method("NoThanks", &UIScript::NoThanks)
        .method("NotePanelOKay", &UIScript::NotePanelOKay)
        .method("LoadTheLevel", &UIScript::LoadTheLevel)
        .method("Dia_Success", &UIScript::Dia_Success)
        .method("Dia_Failed", &UIScript::Dia_Failed)
        .method("ShowRatePopup", &UIScript::ShowRatePopup)
        .method("onthirdperson", &UIScript::onthirdperson)
        .method("close", &UIScript::close)
        .method("PauseFunction", &UIScript::PauseFunction)
        .method("ShowObjective", &UIScript::ShowObjective);
}

bool UIScript::isOnFootLevel(int level) {
    switch (level) {
    case 1: case 3: case 5: case 7: case 8: case 11: case 14: case 16: case 18: return true;
    default: return false;
    }
}

void UIScript::awake() { instance = refAs<UIScript>(); }
void UIScript::start() {}
void UIScript::SuccessFunction() { successFlag = true; }
void UIScript::FailFunction() { TIMER = false; }
void UIScript::Btn_Paused() {}
void UIScript::Btn_Resume() {}
void UIScript::Btn_Restart() {}
void UIScript::Btn_Next() {}
void UIScript::Btn_MainMenu() {}
void UIScript::BtnLevels() {}
void UIScript::VehicleSelection() {}
void UIScript::Btn_Settings() {}
void UIScript::Settings_Back() {}
void UIScript::BtnOk() {}
void UIScript::Stars(int) {}
void UIScript::RateUs() {}
void UIScript::NoThanks() {}
void UIScript::NotePanelOKay() {}
void UIScript::LoadTheLevel(int) {}
void UIScript::Dia_Success() {}
void UIScript::Dia_Failed() {}
void UIScript::ShowRatePopup() {}
void UIScript::onthirdperson() {}
void UIScript::close() {}
void UIScript::PauseFunction() {}
void UIScript::ShowObjective() {}
rc::Routine UIScript::Typing() { co_return; }
void UIScript::placeWalker() {}
void UIScript::playClick() {}
void UIScript::playNamed(const char*) {}
void UIScript::setMusicEnabled(bool) {}
void UIScript::setAudioPaused(bool) {}
void UIScript::setTimeScale(float) {}
void UIScript::leaveTo(const char*) {}
int UIScript::level() const { return 0; }
rc::Object* UIScript::levelRoot() const { return nullptr; }

}  // namespace game
