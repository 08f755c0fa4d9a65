#pragma once
// The headless run: the game's frame loop without a window or audio device, at 60 frames
// a game second, printing one plain line for each thing a player would see change.

#include "app/options.h"

namespace app {

/// Runs until --frames or --seconds is reached (or the game quits); returns the exit status.
int runHeadless(const Options& options);

}  // namespace app
