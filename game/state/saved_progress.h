#pragma once
// Everything the game keeps between runs, by saved key, and the few rules that write it.
// This is the one place that names the keys; other scripts call these helpers.

#include <string>

#include "platform/store/settings_store.h"

namespace game::saved {

// The keys, exactly as they are stored.
inline constexpr const char* kUnlockedLevels = "UnlockedLevels";  ///< int 0..24
inline constexpr const char* kTotalScore = "TotalScore";          ///< int, sum of scores
inline constexpr const char* kVolume = "Volume";                  ///< float 0..1
inline constexpr const char* kMusic = "Music";                    ///< float 0..1
inline constexpr const char* kFirstTime = "FirstTime";            ///< int, 1 once set up
inline constexpr const char* kGameRated = "GameRated";            ///< int, 1 once rated
inline constexpr const char* kExcavator = "excavator";            ///< int, never written
// First-play tutorial steps.
inline constexpr const char* kGas = "gas";
inline constexpr const char* kBreak = "break";
inline constexpr const char* kGas2 = "gas2";
inline constexpr const char* kBtn = "btn";
inline constexpr const char* kLeft = "left";
inline constexpr const char* kRight = "right";

/// "button1" … "button24": level index n unlocked by a rewarded advertisement.
std::string rewardKey(int level);

/// First-run set-up, run by the main menu before it reads the volumes: when "FirstTime"
/// is not exactly 1, writes "FirstTime" 1, "UnlockedLevels" 0, "Volume" 1.0, "Music" 1.0.
/// Returns true if it did.
bool runFirstTimeSetup(rc::SettingsStore& store);

/// A completed mission: "UnlockedLevels" goes up by one (capped at 24) only when `level`
/// equals it; "TotalScore" grows by `score` every time, replays included.
void recordCompletedMission(rc::SettingsStore& store, int level, int score);

/// A rewarded unlock of level index 1..24 ("button<N>" = 1); other indices do nothing.
void recordRewardedUnlock(rc::SettingsStore& store, int level);

/// The player answered the rate-us popup.
void markGameRated(rc::SettingsStore& store);

/// The two volume bars, written every frame while a volume panel runs (unchanged values
/// cost nothing).
void storeVolumes(rc::SettingsStore& store, float volume, float music);

}  // namespace game::saved
