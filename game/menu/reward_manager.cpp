/*
 * Turns a finished rewarded spot into an opened mission. The offer index in _ID is saved as an
 * unlock first and then mirrored on the mission selection screen, so the unlock is handed to the
 * store even when no such screen is registered.
 */
#include "game/menu/reward_manager.h"

#include "game/menu/mission_selection.h"
#include "game/state/general.h"
#include "game/state/saved_progress.h"
#include "platform/store/settings_store.h"

namespace game {

void RewardManager::describe(rc::TypeBuilder<RewardManager>& t) {
    t.field("_ID", &RewardManager::_ID)
        .method("OnEndRewardedAds", &RewardManager::OnEndRewardedAds);
}

void RewardManager::awake() {
    Instance = refAs<RewardManager>();
}

void RewardManager::OnEndRewardedAds() {
    const int k = _ID;
    // The highest index that passes is kLastLevel - 1, so k + 1 never goes past kLastLevel below.
    if (k < 0 || k >= General::kLastLevel) return;
    if (auto* store = engine().findSystem<rc::SettingsStore>())
        saved::recordRewardedUnlock(*store, k + 1);
    MissionSelection* selection = MissionSelection::Instance.get();
    if (!selection) return;
    if (rc::Object* offer = MissionSelection::entry(selection->RewardBtn, k))
        offer->setActive(false);
    // Offers move along one at a time: after offer 4, button 4 is hidden and button 5 appears. A
    // null entry is skipped.
    if (rc::Object* next = MissionSelection::entry(selection->RewardBtn, k + 1))
        next->setActive(true);
    selection->enableMissionButton(k + 1);
    // Locks are indexed like offers, one below the level: lock 4 goes when level index 5 opens.
    if (rc::Object* lock = MissionSelection::entry(selection->levellock, k)) lock->setActive(false);
}

}  // namespace game
