/*
 * Runs the saved-progress functions against a settings store seeded with known values, then reads
 * the keys back to see which were written. First-time setup, a completed mission and a rewarded
 * unlock share that store as their only state, so a new one is made for each case or test and
 * nothing carries over. The current level is kept outside the store, and the last test shows a
 * process reset returning it to zero.
 */
#include "game/state/saved_progress.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/state/general.h"
#include "platform/core/process_state.h"

namespace {

using namespace game;

TEST(SavedProgress, FirstRunSetsUpOnceAndOnlyWhenFirstTimeIsNotOne) {
    struct Case {
        int firstTime;
        bool runs;
    };
    // Only the exact value 1 counts as done: 0, 2 and -1 all run the setup and end as 1. With 1
    // stored, the seeded 7 and 0.25 survive, and the music volume, never written, reads as 0.
    for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{-1, true}}) {
        rc::SettingsStore store;
        store.setInt(saved::kFirstTime, c.firstTime);
        store.setInt(saved::kUnlockedLevels, 7);
        store.setFloat(saved::kVolume, 0.25f);
        EXPECT_EQ(saved::runFirstTimeSetup(store), c.runs) << c.firstTime;
        EXPECT_EQ(store.getInt(saved::kFirstTime), c.runs ? 1 : c.firstTime);
        EXPECT_EQ(store.getInt(saved::kUnlockedLevels), c.runs ? 0 : 7);
        EXPECT_EQ(store.getFloat(saved::kVolume), c.runs ? 1.0f : 0.25f);
        EXPECT_EQ(store.getFloat(saved::kMusic), c.runs ? 1.0f : 0.0f);
    }
}

TEST(SavedProgress, CompletionUnlocksOnlyTheHighestAndAlwaysAddsTheScore) {
    struct Case {
        int unlocked, level, score;
        int unlockedAfter;
    };
    // The count rises only when the level equals it, and the raised value is capped at 24: 23
    // gives 24, 24 would give 25 and stays, 30 drops to 24.
    const Case cases[] = {
        {0, 0, 100, 1},                   // the first mission opens the second
        {24, 24, 50, 24},                 // the last stays the last
        {23, 23, 50, 24}, {7, 3, 80, 7},  // a replay unlocks nothing
        {6, 10, 80, 6},    // a mission unlocked by an advertisement above the highest
        {30, 30, 10, 24},  // an out-of-range save is capped when it is raised
    };
    for (const Case& c : cases) {
        rc::SettingsStore store;
        store.setInt(saved::kUnlockedLevels, c.unlocked);
        store.setInt(saved::kTotalScore, 1000);
        saved::recordCompletedMission(store, c.level, c.score);
        EXPECT_EQ(store.getInt(saved::kUnlockedLevels), c.unlockedAfter) << c.level;
        EXPECT_EQ(store.getInt(saved::kTotalScore), 1000 + c.score) << c.level;
    }
}

TEST(SavedProgress, TheTotalScoreStopsAtTheLargestInt) {
    const int most = std::numeric_limits<int>::max();
    // The sum is clamped, because overflowing a signed int is undefined. The last row lands
    // exactly on the limit.
    const int cases[][3] = {
        // total before, score, total after
        {most - 10, 100, most},
        {most, 1, most},
        {most - 100, 100, most},
    };
    for (const auto& c : cases) {
        rc::SettingsStore store;
        store.setInt(saved::kTotalScore, c[0]);
        saved::recordCompletedMission(store, 3, c[1]);
        EXPECT_EQ(store.getInt(saved::kTotalScore), c[2]) << c[0] << " + " << c[1];
    }
}

TEST(SavedProgress, RewardKeysCoverLevelsOneToTwentyFour) {
    rc::SettingsStore store;
    // Levels 1 and 24 are the inclusive ends. For the others hasKey is asked, since a missing key
    // and a stored 0 would read alike.
    for (int level : {-1, 0, 1, 10, 24, 25}) saved::recordRewardedUnlock(store, level);
    EXPECT_FALSE(store.hasKey("button0"));
    EXPECT_FALSE(store.hasKey("button25"));
    EXPECT_FALSE(store.hasKey("button-1"));
    EXPECT_EQ(store.getInt("button1"), 1);
    EXPECT_EQ(store.getInt("button10"), 1);
    EXPECT_EQ(store.getInt("button24"), 1);
}

TEST(SavedProgress, CurrentLevelStartsAtZeroEachRun) {
    General::CurrentLevel = 17;
    rc::resetProcessState();
    EXPECT_EQ(General::CurrentLevel.get(), 0);
}

}  // namespace
