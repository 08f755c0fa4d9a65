/*
 * Holds the write rules for saved progress as free functions over a store the caller passes in,
 * with no state between calls. First-run setup has to precede any reading of its defaults, and
 * mission results then build on the stored unlock index and score.
 */
#include "game/state/saved_progress.h"

#include <algorithm>
#include <limits>

#include "game/state/general.h"

namespace game::saved {

std::string rewardKey(int level) {
    return "button" + std::to_string(level);
}

bool runFirstTimeSetup(rc::SettingsStore& store) {
    // Any value other than exactly 1 counts as a first run and overwrites the unlock index and
    // both volumes; the total score is left alone.
    if (store.getInt(kFirstTime) == 1) return false;
    store.setInt(kFirstTime, 1);
    store.setInt(kUnlockedLevels, 0);
    store.setFloat(kVolume, 1.0f);
    store.setFloat(kMusic, 1.0f);
    return true;
}

void recordCompletedMission(rc::SettingsStore& store, int level, int score) {
    const int unlocked = store.getInt(kUnlockedLevels);
    // With 3 unlocked, completing level 3 stores 4, while replaying level 2 changes nothing. At 24
    // the step to 25 is pulled back to 24.
    if (level == unlocked) {
        store.setInt(kUnlockedLevels, unlocked + 1);
        if (store.getInt(kUnlockedLevels) >= General::kLastLevel)
            store.setInt(kUnlockedLevels, General::kLastLevel);
    }
    // The total stops at the largest int rather than wrapping to a negative score.
    const long long total = static_cast<long long>(store.getInt(kTotalScore)) + score;
    // The sum is formed in long long, so it cannot overflow before the clamp brings it back into
    // int range.
    store.setInt(kTotalScore,
                 static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max())));
}

void recordRewardedUnlock(rc::SettingsStore& store, int level) {
    // Level 0 is excluded along with indices above 24, so no reward key is written for it.
    if (level < 1 || level > General::kLastLevel) return;
    store.setInt(rewardKey(level), 1);
}

void markGameRated(rc::SettingsStore& store) {
    store.setInt(kGameRated, 1);
}

void storeVolumes(rc::SettingsStore& store, float volume, float music) {
    store.setFloat(kVolume, volume);
    store.setFloat(kMusic, music);
}

}  // namespace game::saved
