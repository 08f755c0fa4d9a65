#pragma once
// Random play: a player pressing whatever is on screen, at random, for soak runs under the
// sanitizers. `roadcrew autopilot --level N --random SEED [--seconds S]` starts mission N
// and, for S game seconds (default 120), clicks, presses and releases random buttons a
// player could reach, and now and then the back key, following the game wherever the
// presses lead (pause, restart, the menu, the next mission); a press on quit starts the
// program again on the same save. The same seed plays the same.

#include <ostream>

#include "app/options.h"

namespace app {

/// Plays at random as the options say; one summary line to `out`. 0 when the run ends
/// without a scene that failed to load, 1 otherwise, 2 when it cannot start.
int runRandomPlay(const Options& options, std::ostream& out);

}  // namespace app
