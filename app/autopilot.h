#pragma once
// The autopilot: plays a mission through a player's inputs only — the on-screen buttons
// (pressed, held and released through the UI system's pointers, so hidden or covered
// buttons cannot be pressed), the on-screen sticks and the door button — following a small
// plan per mission (assets/autopilot/level_NN.plan). It never calls a game method and never
// forces a contact: triggers are reached by driving the vehicle's parts into them.
//
// Plan files: one step a line, `#` comments, words split as in scenario files. Steps:
//   level N                        start straight in "GamePlay" at level index N
//   launch                         start at the splash scene, as a player's launch does
//   wait SECONDS                   let the game run
//   timeout SECONDS                the limit of every later waiting step (default 60)
//   click PATH                     press and release a button a player can reach
//   hold PATH for SECONDS          keep a button pressed that long
//   hold PATH until COND           keep it pressed until COND holds
//   stick PATH H V until COND      deflect an on-screen stick (-1..1 each) until COND
//   walk to TARGET [by PART] [within M] [until COND]   steer the walker with its stick
//   drive to TARGET [by PART] [within M] [until COND]  steer the driven vehicle with its
//                                  buttons
//   await COND                     wait until COND holds
//   expect COND                    COND holds now
//   repeat N ... end               the steps between, N times
// TARGET: `nav` (the driven vehicle's navigation target), `nearest TAG` (the nearest
// active object with that tag) or a PATH. A walk or drive ends when COND holds, or, with
// no COND, when the walker or vehicle — or the part of it named by `by`, such as an
// excavator's bucket — is within M metres (default 2) of the target, level distance.
// COND (what a player can see):
//   active PATH | inactive PATH | reachable PATH (a button a pointer can press)
//   angle PATH x|y|z OP DEGREES    a local Euler angle, as the platform reads it
//   scale PATH x|y|z OP VALUE      a local scale
//   fill PATH OP VALUE             an image's fill amount
//   scene NAME                     the running scene
// OP is one of == != < <= > >=. PATH is named as in scenario files (object_path.h).
// With ROADCREW_AUTOPILOT_TRACE set, walks and drives print where they are each second.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/input/input_event.h"

namespace app {

class Session;

struct PlanStep {
    int line = 0;                   ///< 1-based line in the plan file
    std::string text;               ///< the line as written, for messages
    std::vector<std::string> args;  ///< the words, quotes removed; args[0] is the verb
};

struct Plan {
    std::string file;
    std::vector<PlanStep> steps;  ///< `repeat` blocks already unrolled
};

struct PlanParse {
    Plan plan;
    std::string error;  ///< "file:line: what is wrong"; empty when the plan was read
};

/// Reads plan text; every step is checked for its shape here, so a bad plan fails before
/// the game starts.
PlanParse parsePlan(const std::string& text, const std::string& file);
/// Reads a plan file from disk.
PlanParse readPlanFile(const std::string& path);
/// The plan of a level index: assets/autopilot/level_NN.plan.
std::string planPathForLevel(int level);

struct AutopilotResult {
    bool success = false;         ///< every step passed
    std::string failure;          ///< "file:line: what went wrong" when not
    double simulatedSeconds = 0;  ///< unscaled game seconds run
    long frames = 0;
    double loadingWallSeconds = 0;  ///< wall seconds spent in `level` and `launch` steps
    float countdownSeconds = 0;     ///< the mission's countdown as it started (0: none seen)
};

/// A plan must win its mission within this share of the countdown, so a player who is
/// slower than the autopilot still has room.
constexpr double kCountdownShare = 0.75;

/// What runs the frames: headless, the session itself; in the window, the client (which
/// also draws). `afterStep` sees each step that passed, with its number from 0.
struct PilotHooks {
    std::function<void(double seconds)> frame;
    std::function<void(const PlanStep& step, int index)> afterStep;
    /// The windowed client passes the walker's stick on to the walker itself; headless,
    /// the pilot does it the same way.
    bool clientMovesWalker = false;
    /// Told each input the pilot gives (its fingers on buttons, its sticks) and each scene
    /// it starts (-1: the splash, else a level index), before they take effect: a recording.
    std::function<void(const rc::InputEvent&)> onInput;
    std::function<void(int level)> onStart;
};

/// Runs a plan on a session; prints one line per step to `out`. The session should
/// simulate (Physics::Simulated), as the game does.
AutopilotResult runPlan(Session& session, const Plan& plan, std::ostream& out,
                        const PilotHooks& hooks = {});

/// Peak resident memory of this process so far, in kilobytes (0 where unknown).
long peakMemoryKb();

/// The common part of the command: reads the plan of `options.level`, runs it on
/// `session` and prints the verdict with the run's speed; returns the exit status.
int playAutopilot(Session& session, const Options& options, std::ostream& out,
                  const PilotHooks& hooks = {});

/// `roadcrew autopilot --level N [--window] [--save PATH]`: returns the exit status (0 on
/// success).
int runAutopilotCommand(const Options& options);

}  // namespace app
