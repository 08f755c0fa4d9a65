/*
 * Runs a mission from its opening to its verdict and out to the next scene. On awake and start it
 * builds the environment, activates the current level's root, chooses the walking or driving view
 * and types out the objective; the OK button then lets the countdown run. Success and failure are
 * reported by other scripts or the timer, and their dialogs open after a short delay. Pause,
 * dialogs and exits share the engine's time scale and audio pause, so work that must happen while
 * a dialog is open waits in real seconds.
 */
#include "game/level/ui_script.h"
// The controller acts on references the scene wires; one the scene left empty (an opening
// a level does not have) reads as null and its step is skipped. The saved progress of a
// mission is written by the success dialog, once per mission however many scripts report.

#include <algorithm>
#include <cmath>

#include "game/common/scene_loader.h"
#include "game/common/scene_ops.h"
#include "game/menu/build_config.h"
#include "game/menu/enable_respective_panel.h"
#include "game/state/general.h"
#include "game/state/saved_progress.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/services/navigation_hud.h"
#include "platform/services/url_opener.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/utf16.h"

namespace game {

// The method names listed here include those passed to invoke, such as "Dia_Success" and "close",
// and "FailFunction", which the timer calls by name. Renaming one means changing those strings
// too.
void UIScript::describe(rc::TypeBuilder<UIScript>& t) {
    t.field("tictic", &UIScript::tictic)
        .optional()
        .field("letterPause", &UIScript::letterPause)
        .field("message", &UIScript::message)
        .field("textComp", &UIScript::textComp)
        .optional()
        .field("cam", &UIScript::cam)
        .optional()
        .field("btn_pause", &UIScript::btn_pause)
        .field("objective", &UIScript::objective)
        .field("dia_pause", &UIScript::dia_pause)
        .field("dia_success", &UIScript::dia_success)
        .field("dia_failed", &UIScript::dia_failed)
        .field("dia_settings", &UIScript::dia_settings)
        .field("btn_okay", &UIScript::btn_okay)
        .field("truckopn", &UIScript::truckopn)
        .optional()
        .field("LevelsParent", &UIScript::LevelsParent)
        .field("environment", &UIScript::environment)
        .optional()
        .field("rateUsPopup", &UIScript::rateUsPopup)
        .field("rateGroup", &UIScript::rateGroup)
        .field("notePanel", &UIScript::notePanel)
        .optional()
        .field("stars", &UIScript::stars)
        .field("emojis", &UIScript::emojis)
        .field("objText", &UIScript::objText)
        .field("scoreText", &UIScript::scoreText)
        .field("rateUsResponse", &UIScript::rateUsResponse)
        .field("ThirdPerson", &UIScript::ThirdPerson)
        .field("TPSCAM", &UIScript::TPSCAM)
        .field("drvcanvas", &UIScript::drvcanvas)
        .field("tpscanvas", &UIScript::tpscanvas)
        .field("levels", &UIScript::levels)
        .optional()
        .field("POS", &UIScript::POS)
        .field("toturialobj", &UIScript::toturialobj)
        .optional()
        .field("folklifr", &UIScript::folklifr)
        .optional()
        .field("canvassdrv", &UIScript::canvassdrv)
        .optional()
        .field("dummyfolk", &UIScript::dummyfolk)
        .optional()
        .field("cam24", &UIScript::cam24)
        .optional()
        .field("score", &UIScript::score)
        .field("objTextArray", &UIScript::objTextArray)
        .field("scoreArray", &UIScript::scoreArray)
        .field("dumper", &UIScript::dumper)
        .optional()
        .field("twentyfive", &UIScript::twentyfive)
        .optional()
        .field("loadingScreenBG", &UIScript::loadingScreenBG)
        .field("loadingBar", &UIScript::loadingBar)
        .field("successFlag", &UIScript::successFlag)
        .field("instantiatedEnv", &UIScript::instantiatedEnv)
        .optional()
        .field("cam15", &UIScript::cam15)
        .optional()
        .field("TIMER", &UIScript::TIMER)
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

namespace {

void enableAnimator(const rc::Ref<rc::Object>& o) {
    if (rc::Object* obj = o.get())
        if (auto* anim = obj->getComponent<rc::Animator>()) anim->setEnabled(true);
}

}  // namespace

// Level indices are zero-based. In these same levels EnableRespectiveVehicle::start only places
// the vehicle, so a level added here needs a matching case there, and a boarding in
// DoorEnable::Func.
bool UIScript::isOnFootLevel(int level) {
    switch (level) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 11:
        case 14:
        case 16:
        case 18:
            return true;
        default:
            return false;
    }
}

int UIScript::level() const {
    return General::CurrentLevel;
}

// Gives null when the level has no child under LevelsParent. The list is filled in awake, so the
// result is meaningful only after that.
rc::Object* UIScript::levelRoot() const {
    const int l = level();
    if (l < 0 || l >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(l)].get();
}

void UIScript::setTimeScale(float scale) {
    engine().time().setTimeScale(scale);
}

void UIScript::setAudioPaused(bool paused) {
    if (auto* audio = engine().findSystem<rc::AudioSystem>()) audio->setPaused(paused);
}

// Switches the music's own source on or off, separately from setAudioPaused, which acts on the
// whole audio system.
void UIScript::setMusicEnabled(bool enabled) {
    if (rc::Object* music = engine().find("AudioSource"))
        if (auto* source = music->getComponent<rc::AudioSource>()) source->setEnabled(enabled);
}

void UIScript::playNamed(const char* objectName) {
    if (rc::Object* o = engine().find(objectName))
        if (auto* source = o->getComponent<rc::AudioSource>()) source->Play();
}

void UIScript::playClick() {
    playNamed("ClickSound");
}

// Moves the walker to the marker for the current level. If the level has no entry or a reference
// is empty, the walker stays where it is.
void UIScript::placeWalker() {
    const int l = level();
    if (l < 0 || l >= static_cast<int>(POS.size())) return;
    rc::Object* marker = POS[static_cast<size_t>(l)].get();
    rc::Object* walker = ThirdPerson.get();
    if (!marker || !walker) return;
    walker->transform().setEulerAngles(marker->transform().eulerAngles());
    walker->transform().setPosition(marker->transform().position());
}

void UIScript::awake() {
    // The pause and result dialogs set the scale to 0, so a new mission starts by putting it back
    // to 1.
    setTimeScale(1);
    instance = refAs<UIScript>();

    if (rc::Object* env = environment.get()) {
        rc::Object& copy = engine().instantiate(*env, nullptr, env->transform().position(),
                                                env->transform().rotation());
        // The scene keeps the template switched off; the placed copy is the live one the
        // vehicles drive on.
        copy.setActive(true);
        // Kept so that Dia_Failed can destroy the placed copy and leave the template alone.
        instantiatedEnv = copy.ref();
    }

    // Whatever the scene wired into levels is replaced by the children of LevelsParent, so the
    // order of those children decides which root belongs to which level. The third child, for
    // example, is the root of level 2.
    levels.clear();
    if (rc::Object* parent = LevelsParent.get()) {
        for (size_t k = 0; k < parent->childCount(); ++k) levels.push_back(parent->child(k)->ref());
    }
    // Only the current root is switched on; the others are not switched off here, so the scene has
    // to keep them inactive.
    if (rc::Object* root = levelRoot()) root->setActive(true);

    placeWalker();
}

// Sets the view first, then the level's score and text, and opens the objective last, because the
// typing routine depends on the text prepared here.
void UIScript::start() {
    const int l = level();
    placeWalker();

    if (isOnFootLevel(l)) {
        if (rc::Object* canvas = tpscanvas.get()) {
            canvas->transform().setLocalScale({1, 1, 0});
            canvas->setActive(true);
        }
        setActive(ThirdPerson, true);
        setActive(TPSCAM, true);
        setActive(drvcanvas, false);
    } else {
        setActive(ThirdPerson, false);
        setActive(TPSCAM, false);
        // Hides the canvas by shrinking it to nothing, which leaves its active flag as it was. The
        // on-foot branch therefore has to restore the scale as well as activate it.
        if (rc::Object* canvas = tpscanvas.get()) canvas->transform().setLocalScale({0, 0, 0});
    }

    // The walking view is already on at this point; cam15 is added for two seconds until
    // onthirdperson turns it off.
    if (l == 14) {
        setActive(cam15, true);
        invoke("onthirdperson", 2.0f);
    }

    if (auto* ads = engine().findSystem<rc::Advertising>()) ads->showBanner();

    setAudioPaused(false);
    setActive(loadingScreenBG, false);

    // A level beyond the end of scoreArray keeps the score set in the scene.
    if (l >= 0 && l < static_cast<int>(scoreArray.size()))
        score = scoreArray[static_cast<size_t>(l)];
    // The label serves as the source of the text: the level's objective is written to it, read
    // back into message, and then cleared so that Typing can fill it again. A level without an
    // entry in objTextArray types whatever the scene had in the label.
    if (rc::Text* text = objText.get()) {
        if (l >= 0 && l < static_cast<int>(objTextArray.size()))
            text->setText(objTextArray[static_cast<size_t>(l)]);
        textComp = text->refAs<rc::Text>();
        message = text->text();
        text->setText("");
    }

    // An audio source on this object replaces the one wired to tictic.
    if (auto* own = object().getComponent<rc::AudioSource>())
        tictic = own->refAs<rc::AudioSource>();
    // Locks OK until Typing has finished, so the mission cannot be started halfway through the
    // text.
    if (rc::Object* ok = btn_okay.get())
        if (auto* button = ok->getComponent<rc::Button>()) button->interactable = false;

    // Must stay after message and textComp are set, since Typing reads both.
    ShowObjective();
}

void UIScript::ShowObjective() {
    startRoutine(Typing());
    setActive(objective, true);
}

// Appends the message one UTF-16 unit at a time, with a tick and a pause after each. With
// letterPause at 0.05, a message of 40 units takes about 2 seconds. A character outside the basic
// plane is two units and so takes two steps. An empty message skips the loop and unlocks OK
// straight away.
rc::Routine UIScript::Typing() {
    const std::u16string units = rc::utf8ToUtf16(message);
    for (char16_t unit : units) {
        if (rc::Text* text = textComp.get()) text->appendUtf16(unit);
        if (rc::AudioSource* tick = tictic.get()) tick->Play();
        // This wait runs on scaled time, so a pause also halts the typing.
        co_await rc::waitSeconds(letterPause);
    }
    if (rc::Object* ok = btn_okay.get())
        if (auto* button = ok->getComponent<rc::Button>()) button->interactable = true;
}

void UIScript::BtnOk() {
    // timer::update returns early while this is false, so the countdown begins with this press and
    // not while the objective is being read.
    TIMER = true;
    playClick();
    setTimeScale(1);
    setActive(objective, false);
    setMusicEnabled(true);
    const int l = level();
    if (l == 0) setActive(toturialobj, true);
    // Level 24 opens with a short scene: the camera and truck animators start now, and close ends
    // it three seconds later.
    if (l == 24) {
        enableAnimator(cam);
        enableAnimator(truckopn);
        invoke("close", 3.0f);
    }
}

// Ends the opening of level 24 by swapping dummyfolk for folklifr, bringing in the driving canvas
// and turning cam24 off. The target object is activated before it is added to the dumper's
// navigation.
void UIScript::close() {
    setActive(dummyfolk, false);
    setActive(folklifr, true);
    setActive(canvassdrv, true);
    setActive(cam24, false);
    setActive(twentyfive, true);
    if (rc::Object* truck = dumper.get())
        if (auto* hud = truck->getComponent<rc::NavigationHud>())
            if (rc::Object* target = twentyfive.get()) hud->addNavigationTarget(*target);
}

void UIScript::onthirdperson() {
    setActive(cam15, false);
    setActive(tpscanvas, true);
    setActive(ThirdPerson, true);
    setActive(TPSCAM, true);
    setActive(drvcanvas, false);
}

void UIScript::SuccessFunction() {
    // A second report in the same mission (another script of the level root reaching its
    // own goal) changes nothing: the verdict is already on its way.
    if (successReported_) return;
    successReported_ = true;
    // Set at once and not when the dialog opens, so a countdown that runs out during the two
    // seconds in between cannot turn the success into a failure.
    successFlag = true;
    playNamed("SuccessSOUND");
    invoke("Dia_Success", 2.0f);
    if (rc::Text* text = scoreText.get()) text->setText(std::to_string(score));
}

// Clearing TIMER first matters: timer::update calls this when the counter is at or below zero, and
// would do so again on the next frame if the countdown were still allowed. After a success the
// countdown still stops, but no failure follows.
void UIScript::FailFunction() {
    TIMER = false;
    if (successFlag) return;
    playNamed("FailSOUND");
    invoke("Dia_Failed", 1.5f);
}

// Opens the success dialog, saves the result and freezes the game. The level root is switched off,
// while the environment copy stays in place behind the dialog.
void UIScript::Dia_Success() {
    const int l = level();
    setAudioPaused(true);
    // The success dialog stops scaled time, so the popup and its answers count real seconds:
    // they then appear over the dialog instead of never coming due.
    afterRealSeconds(1.25f, &UIScript::ShowRatePopup);
    auto* store = engine().findSystem<rc::SettingsStore>();
    // Without a settings store the save is skipped, but the dialog still opens and the event is
    // still sent.
    if (store && !completionRecorded_) saved::recordCompletedMission(*store, l, score);
    setActive(btn_pause, false);
    setActive(dia_success, true);
    if (rc::Object* root = levelRoot()) root->setActive(false);
    setTimeScale(0);
    if (!completionRecorded_)
        if (auto* analytics = engine().findSystem<rc::Analytics>())
            analytics->customEvent("Level Complete", {{"Level Complete by User", l}});
    // Guards both the save and the analytics event, so it has to be set after both have tested it;
    // set any earlier, it would suppress the event.
    completionRecorded_ = true;
}

// Freezes time and sound, shows the dialog and requests an interstitial. Unlike a success, nothing
// is written to the saved progress.
void UIScript::Dia_Failed() {
    const int l = level();
    setTimeScale(0);
    setAudioPaused(true);
    setActive(dia_failed, true);
    if (auto* ads = engine().findSystem<rc::Advertising>()) ads->requestInterstitial();
    // Removes the copy made in awake. A restart loads the scene again, and awake then makes a new
    // one.
    if (rc::Object* env = instantiatedEnv.get()) engine().destroy(*env);
    if (rc::Object* root = levelRoot()) root->setActive(false);
    if (auto* analytics = engine().findSystem<rc::Analytics>())
        analytics->customEvent("Level Failed", {{"Level Failed by User", l}});
}

// Freezes the game and shows the dialog without touching sound; Btn_Paused adds the click and the
// audio pause around it.
void UIScript::PauseFunction() {
    setTimeScale(0);
    setActive(dia_pause, true);
}

void UIScript::Btn_Paused() {
    playClick();
    setAudioPaused(true);
    setMusicEnabled(false);
    PauseFunction();
}

void UIScript::Btn_Resume() {
    // Audio is unpaused before the click, so the click is not started while the audio system is
    // paused. Btn_Paused uses the reverse order for the same reason.
    setAudioPaused(false);
    playClick();
    setMusicEnabled(true);
    setTimeScale(1);
    setActive(dia_pause, false);
}

void UIScript::Btn_Settings() {
    playClick();
    setActive(dia_settings, true);
}

void UIScript::Settings_Back() {
    playClick();
    setActive(dia_settings, false);
}

// Starts the load as a routine and returns without waiting for it, so the caller's remaining
// lines, such as unpausing the audio, run while the scene is still loading.
void UIScript::leaveTo(const char* sceneName) {
    startRoutine(LoadSceneBehindBar(engine(), sceneName, loadingBar));
    setActive(loadingScreenBG, true);
}

// The level index is not changed here, so the reloaded scene plays the same mission.
void UIScript::Btn_Restart() {
    playClick();
    setTimeScale(1);
    leaveTo("GamePlay");
    setAudioPaused(false);
}

// Leaves menuPanelNum as it is, unlike Btn_MainMenu and BtnLevels, which choose the panel before
// loading the menu.
void UIScript::Btn_Next() {
    playClick();
    setTimeScale(1);
    leaveTo("Menu");
    setAudioPaused(false);
}

void UIScript::Btn_MainMenu() {
    playClick();
    // Set before the load starts so that the menu scene finds the choice when it opens.
    EnableRespectivePanel::menuPanelNum = EnableRespectivePanel::kMainMenu;
    setTimeScale(1);
    leaveTo("Menu");
    setAudioPaused(false);
}

void UIScript::BtnLevels() {
    playClick();
    EnableRespectivePanel::menuPanelNum = EnableRespectivePanel::kMissionSelection;
    leaveTo("Menu");
    setAudioPaused(false);
}

void UIScript::VehicleSelection() {
    BtnLevels();
}

// The argument is handed to LoadSceneByIndex as a scene index; it is not the mission level, and
// General::CurrentLevel stays unchanged.
void UIScript::LoadTheLevel(int a) {
    setActive(loadingScreenBG, true);
    startRoutine(LoadSceneByIndex(engine(), a));
}

// Offers the rating after levels with an even index, such as 0, 2 and 4, until a rating has been
// stored. Without a settings store there is no record to check, so the popup appears after each of
// those levels.
void UIScript::ShowRatePopup() {
    const int l = level();
    if (l % 2 != 0) return;
    auto* store = engine().findSystem<rc::SettingsStore>();
    if (store && store->getInt(saved::kGameRated) != 0) return;
    setActive(rateUsPopup, true);
}

void UIScript::Stars(int num) {
    auto* store = engine().findSystem<rc::SettingsStore>();
    for (size_t i = 0; i < stars.size(); ++i) {
        if (static_cast<int>(i) < num) {
            if (store) saved::markGameRated(*store);
            setActive(stars[i], true);
        }
    }
    // The emoji list is indexed from zero, hence num - 1. A num of 0 or one above the list's size
    // shows no emoji.
    if (num >= 1 && num <= static_cast<int>(emojis.size()))
        setActive(emojis[static_cast<size_t>(num - 1)], true);
    // Records the rating even when the loop lit no star, so the popup is not offered again.
    if (store) saved::markGameRated(*store);
    setActive(rateGroup, false);
    if (rc::Text* text = rateUsResponse.get()) text->setText("Thank You!");
    // Four stars or more lead to the store page: the popup closes after 0.5 seconds and the page
    // opens at 1.2 seconds. Lower ratings only get the thanks.
    if (num > 3) {
        afterRealSeconds(1.2f, &UIScript::RateUs);
        afterRealSeconds(0.5f, &UIScript::NoThanks);
    } else {
        afterRealSeconds(1.25f, &UIScript::NoThanks);
    }
}

// Both parameters are taken by value, so the coroutine keeps its own copies across the wait, after
// the caller has returned.
rc::Routine UIScript::RealTimeCall(float seconds, void (UIScript::*method)()) {
    co_await rc::waitRealSeconds(seconds);
    (this->*method)();
}

// The counterpart of invoke for moments when the time scale is 0: the delay still elapses behind a
// dialog. Dia_Success uses it to show the rating popup 1.25 real seconds later.
void UIScript::afterRealSeconds(float seconds, void (UIScript::*method)()) {
    startRoutine(RealTimeCall(seconds, method));
}

void UIScript::RateUs() {
    const std::string& url = buildConfig().storePage;
    if (url.empty()) return;  // the build's settings were unreadable (already reported)
    if (auto* opener = engine().findSystem<rc::UrlOpener>()) opener->open(url);
}

// Hides the popup without recording anything, so declining leaves the offer open for a later
// level; Stars also uses it to close the popup after a rating.
void UIScript::NoThanks() {
    setActive(rateUsPopup, false);
}

void UIScript::NotePanelOKay() {
    setActive(notePanel, false);
}

}  // namespace game
