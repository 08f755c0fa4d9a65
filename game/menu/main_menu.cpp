/*
 * Runs the main menu screen, whose methods switch panels, open links or move the two volume bars.
 * The bars are the working copy of the volumes: start() fills them from the store, the step
 * methods change them, and update() copies them to the audio and back into the store. The bars
 * must therefore be loaded before the first update(), or it would save whatever fill the scene
 * came with. This menu and mission selection hand over to each other by switching both the panel
 * object and its component.
 */
#include "game/menu/main_menu.h"

#include <string>

#include "game/common/scene_ops.h"
#include "game/menu/build_config.h"
#include "game/menu/enable_respective_panel.h"
#include "game/menu/menu_common.h"
#include "game/menu/mission_selection.h"
#include "game/state/saved_progress.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/services/advertising.h"
#include "platform/services/back_key.h"
#include "platform/services/quit_request.h"
#include "platform/services/url_opener.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void Main_Menu::describe(rc::TypeBuilder<Main_Menu>& t) {
    t.field("MainPanel", &Main_Menu::MainPanel)
        .field("SelectionPanel", &Main_Menu::SelectionPanel)
        .field("MissionSelectionPanel", &Main_Menu::MissionSelectionPanel)
        .field("quitPanel", &Main_Menu::quitPanel)
        .field("settingsPanel", &Main_Menu::settingsPanel)
        .field("TotalEarning", &Main_Menu::TotalEarning)
        .field("soundB", &Main_Menu::soundB)
        .field("musicB", &Main_Menu::musicB)
        .field("music", &Main_Menu::music)
        .optional()
        .method("Play", &Main_Menu::Play)
        .method("VEHICLES_SHOW", &Main_Menu::VEHICLES_SHOW)
        .method("More", &Main_Menu::More)
        .method("Privacy", &Main_Menu::Privacy)
        .method("RateUs", &Main_Menu::RateUs)
        .method("Exit", &Main_Menu::Exit)
        .method("Quit_Yes", &Main_Menu::Quit_Yes)
        .method("Quit_No", &Main_Menu::Quit_No)
        .method("Settings", &Main_Menu::Settings)
        .method("BackFromSettings", &Main_Menu::BackFromSettings)
        .method("IncSound", &Main_Menu::IncSound)
        .method("DecSound", &Main_Menu::DecSound)
        .method("IncMusic", &Main_Menu::IncMusic)
        .method("DecMusic", &Main_Menu::DecMusic);
}

void Main_Menu::onEnable() {
    // Coming back from the mission list resets the number, so a later start of the menu scene
    // opens here unless it is written again.
    EnableRespectivePanel::menuPanelNum = EnableRespectivePanel::kMainMenu;
}

void Main_Menu::start() {
    auto* store = engine().findSystem<rc::SettingsStore>();
    // Runs before the volumes are read below, so the bars show the store as the set-up leaves it.
    if (store) saved::runFirstTimeSetup(*store);
    // The reference wired in the scene is replaced only when a source is found; otherwise it
    // stays.
    if (rc::AudioSource* source = menu::findMusicSource(engine()))
        music = source->refAs<rc::AudioSource>();
    if (store) {
        if (rc::Image* bar = soundB.get()) bar->setFillAmount(store->getFloat(saved::kVolume));
        if (rc::Image* bar = musicB.get()) bar->setFillAmount(store->getFloat(saved::kMusic));
    }
    if (auto* ads = engine().findSystem<rc::Advertising>()) ads->showBanner();
}

void Main_Menu::update() {
    if (auto* back = engine().findSystem<rc::BackKey>(); back && back->wasPressedThisFrame()) {
        menu::playClickSound(engine());
        // The settings close as the quit question opens, so the two panels are not up together.
        setActive(settingsPanel, false);
        setActive(quitPanel, true);
    }
    rc::Image* sound = soundB.get();
    rc::Image* musicBar = musicB.get();
    if (sound)
        if (auto* audio = engine().findSystem<rc::AudioSystem>())
            audio->setMasterVolume(sound->fillAmount());
    if (musicBar)
        if (rc::AudioSource* source = music.get()) source->volume = musicBar->fillAmount();
    auto* store = engine().findSystem<rc::SettingsStore>();
    // Both volumes are stored in one call, so with either bar missing neither is saved.
    if (store && sound && musicBar)
        saved::storeVolumes(*store, sound->fillAmount(), musicBar->fillAmount());
    if (rc::Text* text = TotalEarning.get(); text && store)
        text->setText(std::to_string(store->getInt(saved::kTotalScore)));
}

void Main_Menu::Play() {
    EnableRespectivePanel::menuPanelNum = EnableRespectivePanel::kMissionSelection;
    menu::playClickSound(engine());
    object().setActive(false);
    // The component goes off as well as its object; MissionSelection::backToMainMenu() turns both
    // on again.
    setEnabled(false);
    if (rc::Object* panel = MissionSelectionPanel.get()) {
        panel->setActive(true);
        // MissionSelection disables its own component when it closes, so activating the panel
        // alone would leave it without updates on a second visit.
        if (auto* selection = panel->getComponent<MissionSelection>()) selection->setEnabled(true);
    }
}

void Main_Menu::VEHICLES_SHOW() {
    menu::playClickSound(engine());
    setActive(SelectionPanel, true);
    setActive(MainPanel, false);
}

void Main_Menu::Settings() {
    menu::playClickSound(engine());
    setActive(settingsPanel, true);
}

void Main_Menu::BackFromSettings() {
    menu::playClickSound(engine());
    setActive(settingsPanel, false);
}

void Main_Menu::Exit() {
    menu::playClickSound(engine());
    setActive(quitPanel, true);
}

void Main_Menu::Quit_Yes() {
    menu::playClickSound(engine());
    if (auto* quit = engine().findSystem<rc::QuitRequest>()) quit->request();
}

void Main_Menu::Quit_No() {
    menu::playClickSound(engine());
    setActive(quitPanel, false);
}

// Shared by the three link buttons; without an opener only the click is heard.
void Main_Menu::openLink(const std::string& url) {
    menu::playClickSound(engine());
    if (auto* opener = engine().findSystem<rc::UrlOpener>()) opener->open(url);
}

void Main_Menu::RateUs() {
    openLink(buildConfig().storePage);
}
void Main_Menu::More() {
    openLink(buildConfig().developerPage);
}
void Main_Menu::Privacy() {
    openLink(buildConfig().privacyPolicy);
}

// Only the bar moves here; the next update() applies and saves the volume. A fill of 0.9 steps to
// 1.1, which the bar clamps to 1.
void Main_Menu::IncSound() {
    menu::playClickSound(engine());
    menu::stepUp(soundB.get());
}
// A fill of 0.1 steps to -0.1, which the bar clamps to 0.
void Main_Menu::DecSound() {
    menu::playClickSound(engine());
    menu::stepDown(soundB.get());
}
// Works like the sound buttons, but update() sends this bar to the music source alone, not to the
// master volume.
void Main_Menu::IncMusic() {
    menu::playClickSound(engine());
    menu::stepUp(musicB.get());
}
void Main_Menu::DecMusic() {
    menu::playClickSound(engine());
    menu::stepDown(musicB.get());
}

}  // namespace game
