/*
 * Decides which missions can be pressed and starts the chosen one. start() reads the progress and
 * the advertisement unlocks from the store and preselects the highest mission reached by progress;
 * update() then keeps the missions up to that number open. General::CurrentLevel carries the
 * choice, set by start() or LevelSelected(), and both ways of playing end in loadGamePlay().
 * Buttons are indexed by mission, while RewardBtn and levellock run one behind, so mission n has
 * entry n - 1 there.
 */
#include "game/menu/mission_selection.h"

#include <string>

#include "game/common/scene_loader.h"
#include "game/common/scene_ops.h"
#include "game/menu/enable_respective_panel.h"
#include "game/menu/main_menu.h"
#include "game/menu/menu_common.h"
#include "game/state/general.h"
#include "game/state/saved_progress.h"
#include "platform/services/analytics.h"
#include "platform/services/back_key.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void MissionSelection::describe(rc::TypeBuilder<MissionSelection>& t) {
    t.field("MainMenuPanel", &MissionSelection::MainMenuPanel)
        .field("loadingUI", &MissionSelection::loadingUI)
        .field("loadingBar", &MissionSelection::loadingBar)
        .field("TotalEarning", &MissionSelection::TotalEarning)
        .field("unlockedLevels", &MissionSelection::unlockedLevels)
        .field("restposition", &MissionSelection::restposition)
        .field("content", &MissionSelection::content)
        .field("Buttons", &MissionSelection::Buttons)
        .field("RewardBtn", &MissionSelection::RewardBtn)
        .field("levellock", &MissionSelection::levellock)
        .method("LevelSelected", &MissionSelection::LevelSelected)
        .method("Play", &MissionSelection::Play)
        .method("Back", &MissionSelection::Back);
}

rc::Object* MissionSelection::entry(const std::vector<rc::Ref<rc::Object>>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void MissionSelection::enableMissionButton(int index) {
    if (rc::Object* b = entry(Buttons, index))
        if (auto* button = b->getComponent<rc::Button>()) button->setEnabled(true);
}

void MissionSelection::onEnable() {
    EnableRespectivePanel::menuPanelNum = EnableRespectivePanel::kMissionSelection;
    // Each opening moves the list back home, so the scroll of an earlier visit doesn't remain.
    if (rc::Object* list = content.get(); list && restposition.get())
        list->transform().setPosition(restposition->transform().position());
}

void MissionSelection::start() {
    Instance = refAs<MissionSelection>();
    auto* store = engine().findSystem<rc::SettingsStore>();
    const int stored = store ? store->getInt(saved::kUnlockedLevels) : 0;

    // The offer for the first mission beyond the progress.
    if (stored >= 1 && stored <= General::kLastLevel) setActive(entry(RewardBtn, stored), true);

    // Missions unlocked by advertisements stay unlocked.
    for (int n = 1; n <= General::kLastLevel && store; ++n) {
        // With the key of mission 3 set, offer 2 is hidden, offer 3 (for mission 4) appears,
        // button 3 is enabled and lock 2 goes. Counting upward matters: if mission 4 is unlocked
        // too, the next pass hides offer 3 again.
        if (store->getInt(saved::rewardKey(n)) != 1) continue;
        setActive(entry(RewardBtn, n - 1), false);
        setActive(entry(RewardBtn, n), true);
        enableMissionButton(n);
        setActive(entry(levellock, n - 1), false);
    }

    unlockedLevels = stored;
    const int count = static_cast<int>(Buttons.size());
    // Progress is used as an index, so with 25 buttons a stored 25 is one past the end; 24 is
    // written back and used.
    if (unlockedLevels >= count && store) {
        store->setInt(saved::kUnlockedLevels, count - 1);
        unlockedLevels = store->getInt(saved::kUnlockedLevels);
    }
    // A tampered save below 0 (nothing in the game writes one) plays the first mission.
    if (unlockedLevels < 0) unlockedLevels = 0;

    // Play() starts this mission unless LevelSelected() picks another one first.
    General::CurrentLevel = unlockedLevels;
    if (rc::Object* b = entry(Buttons, unlockedLevels))
        if (rc::Object* highlight = b->child(kHighlightChild)) highlight->setActive(true);
}

void MissionSelection::update() {
    if (auto* back = engine().findSystem<rc::BackKey>(); back && back->wasPressedThisFrame()) {
        menu::playClickSound(engine());
        backToMainMenu();
        // The list has just closed, so the rest of this frame's work is skipped.
        return;
    }
    auto* store = engine().findSystem<rc::SettingsStore>();
    if (rc::Text* text = TotalEarning.get(); text && store)
        text->setText(std::to_string(store->getInt(saved::kTotalScore)));
    // With unlockedLevels at 2, buttons 0 to 2 open and offers 0 and 1 are hidden, while offer 2,
    // for mission 3, is left alone. Repeating this each frame lets a raised unlockedLevels take
    // effect while the list is open.
    for (int j = 0; j <= unlockedLevels && j < static_cast<int>(Buttons.size()); ++j) {
        enableMissionButton(j);
        if (rc::Object* b = entry(Buttons, j))
            if (rc::Object* lock = b->child(kLockChild)) lock->setActive(false);
        // An open mission offers no advertisement to unlock it.
        if (j >= 1) setActive(entry(RewardBtn, j - 1), false);
    }
}

void MissionSelection::backToMainMenu() {
    setEnabled(false);
    object().setActive(false);
    if (rc::Object* menuPanel = MainMenuPanel.get()) {
        menuPanel->setActive(true);
        // Main_Menu::Play() disabled that component, so activating the panel is not enough to
        // bring the menu back.
        if (auto* mainMenu = menuPanel->getComponent<Main_Menu>()) mainMenu->setEnabled(true);
    }
}

void MissionSelection::Back() {
    menu::playClickSound(engine());
    backToMainMenu();
}

void MissionSelection::loadGamePlay() {
    startRoutine(LoadSceneBehindBar(engine(), "GamePlay", loadingBar));
    setActive(loadingUI.get(), true);
    // Stops update(), so the back key can't return to the main menu while the scene loads.
    setEnabled(false);
}

void MissionSelection::LevelSelected(int num) {
    // Only a mission of the campaign can be played: every level table is 25 long.
    if (num < 0 || num > General::kLastLevel) return;
    // Set before the load begins, so the choice is in place whenever the new scene reads it.
    General::CurrentLevel = num;
    menu::playClickSound(engine());
    loadGamePlay();
    if (auto* analytics = engine().findSystem<rc::Analytics>())
        analytics->customEvent("Level Selection",
                               {{"Level Select by User", General::CurrentLevel}});
}

void MissionSelection::Play() {
    // A negative level leaves nothing to play, so the press is ignored without even a click.
    if (General::CurrentLevel < 0) return;
    menu::playClickSound(engine());
    loadGamePlay();
}

}  // namespace game
