#pragma once
// The campaign: the whole game played as a first-time player would, from a fresh save.
// Launch, close the privacy panel, Play; on mission selection press the next unlocked card,
// play that mission by its plan (assets/autopilot/level_NN.plan, less its `level` step),
// answer the rate-us popup when it shows, press Next; and so on to the last mission.
//
// A mission that has no plan, or whose plan does not win it, is reported as not won; the
// campaign then leaves it as a player would (pause, main menu, Play) and opens the next
// mission in the save, as `--from` would, so every later plan is still played.

#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"

namespace app {

class Session;

struct CampaignMission {
    int level = 0;
    bool hasPlan = false;
    bool won = false;
    double simulatedSeconds = 0;  ///< from the card's press to the verdict
    float countdownSeconds = 0;
    double wallSeconds = 0;
    int score = 0;        ///< what the win added to "TotalScore"
    std::string failure;  ///< why it was not won
};

struct CampaignResult {
    std::vector<CampaignMission> missions;
    std::string failure;  ///< a fault of the campaign itself (the menus), or of its end state
    double simulatedSeconds = 0;  ///< the whole run, menus and loads included
    double wallSeconds = 0;
    int won() const;
    /// Every mission from the first played on was won and the end state checks out.
    bool complete() const;
};

/// Plays missions `from`..24 on `session` (fresh, or with `from` missions unlocked).
CampaignResult runCampaign(Session& session, int from, std::ostream& out,
                           const PilotHooks& hooks = {});

/// Sets up a save that has `from` missions unlocked, as a player who won them would have.
void prepareCampaignSave(Session& session, int from);

/// Runs the campaign on `session` and prints its table; returns the exit status (0 only
/// when every mission was won).
int playCampaign(Session& session, const Options& options, std::ostream& out,
                 const PilotHooks& hooks = {});

}  // namespace app
