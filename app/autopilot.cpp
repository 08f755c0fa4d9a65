/*
 * Turns the command's options into one autopilot run and an exit status. The command builds the
 * session and hands it either to the campaign or to the single-mission path, which reads a plan,
 * runs it and prints the speed and the verdict. Status 2 means the run never started, 1 that it
 * was played and failed, and 0 that it succeeded.
 */
#include "app/autopilot.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>

#include "app/autopilot_campaign.h"
#include "app/session.h"
#include "platform/store/settings_store.h"

namespace app {

long peakMemoryKb() {
    rusage usage{};
    // A failed call gives 0, so the report prints 0 MB instead of stopping the run.
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // kilobytes on Linux
}

int playAutopilot(Session& session, const Options& options, std::ostream& out,
                  const PilotHooks& hooks) {
    if (!options.level) {
        std::cerr << "roadcrew: autopilot needs --level N\n";
        return 2;
    }
    const std::string path = planPathForLevel(*options.level);
    const PlanParse parsed = readPlanFile(path);
    if (!parsed.error.empty()) {
        std::cerr << "roadcrew: " << parsed.error << "\n";
        return 2;
    }
    out << "autopilot: mission " << *options.level << ", plan " << path << "\n";
    const auto began = std::chrono::steady_clock::now();
    const AutopilotResult r = runPlan(session, parsed.plan, out, hooks);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Loading is taken out so the second speed shows the frames alone: 60 simulated seconds in 5 s
    // of wall time, 2 of them loading, give 12x overall and 20x while playing.
    const double playing = wall - r.loadingWallSeconds;
    out << std::fixed << std::setprecision(1) << "autopilot: " << r.simulatedSeconds
        << " simulated seconds in " << std::setprecision(3) << wall << " s ("
        << std::setprecision(0) << (wall > 0 ? r.simulatedSeconds / wall : 0.0) << "x real time; "
        << std::setprecision(3) << r.loadingWallSeconds << " s loading the scene, "
        << std::setprecision(0) << (playing > 0 ? r.simulatedSeconds / playing : 0.0)
        << "x while playing), peak memory " << peakMemoryKb() / 1024 << " MB\n";
    if (!r.success) {
        out << "autopilot: FAILED at " << r.failure << "\n";
        return 1;
    }
    // A countdown of 0 means no timer was seen; the limit is then skipped, which also keeps the
    // division valid.
    if (r.countdownSeconds > 0) {
        const double share = r.simulatedSeconds / r.countdownSeconds;
        out << std::setprecision(0) << "autopilot: the plan took " << share * 100
            << " % of the mission's " << r.countdownSeconds << " s countdown\n";
        // With a 200 s countdown the limit is 150 s: exactly 150 passes, while 160 gives a share
        // of 0.8 and fails although every step passed.
        if (share > kCountdownShare) {
            out << "autopilot: FAILED: a plan must win within " << kCountdownShare * 100
                << " % of the countdown\n";
            return 1;
        }
    }
    out << "autopilot: mission " << *options.level << " succeeded\n";
    return 0;
}

int runAutopilotCommand(const Options& options) {
    // Without --save the run plays on a fresh save of its own, so a player's progress is
    // neither used nor changed.
    std::string save = ":memory:";
    if (options.savePath) save = *options.savePath;
    Session session(save, buildScenes(), Physics::Simulated);
    // This branch comes before the level check in playAutopilot, so a campaign needs no level.
    if (options.campaign) return playCampaign(session, options, std::cout);
    return playAutopilot(session, options, std::cout);
}

}  // namespace app
