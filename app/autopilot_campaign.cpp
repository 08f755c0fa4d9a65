/*
 * Plays the missions in order through the menus in one session and then checks the save and the
 * analytics events against what was won. Menu moves are small plan texts run by the same pilot as
 * the mission plans, so they too press only what a player can reach. Each mission starts and ends
 * on mission selection, and that is the state the next one relies on. A lost mission is recorded
 * and passed over, while losing the way through the menus ends the campaign.
 */
#include "app/autopilot_campaign.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "app/session.h"
#include "game/state/saved_progress.h"
#include "platform/services/analytics.h"
#include "platform/store/settings_store.h"

namespace app {

namespace {

// Level indices start at 0, so this one is printed as mission 25.
constexpr int kLastLevel = 24;

// Seconds on the steady clock, which setting the system time does not move; only the difference of
// two readings means anything.
double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Plays a few steps written out here; the step log goes to `log`.
AutopilotResult playSteps(Session& session, const std::string& text, const PilotHooks& hooks,
                          std::ostream& log) {
    const PlanParse parsed = parsePlan(text, "campaign");
    // A parse error comes back in the form of a failed step, so callers test `success` alone.
    if (!parsed.error.empty()) return {false, parsed.error};
    return runPlan(session, parsed.plan, log, hooks);
}

// True when a player could press that button now.
bool reachable(Session& session, const std::string& button) {
    // The probe is a one-step plan that runs no frame, so asking costs no game time. It gets empty
    // hooks and a discarded log because "no" is an ordinary answer here, not something to record
    // or report.
    std::ostringstream quiet;
    return playSteps(session, "expect reachable " + button + "\n", {}, quiet).success;
}

// Gives a count, not a yes or no, so that runCampaign can tell a missing event from one sent
// twice.
int levelCompleteEvents(Session& session, int level) {
    int n = 0;
    for (const auto& e : session.engine().system<rc::Analytics>().events())
        if (e.name == "Level Complete" && e.param("Level Complete by User") == level) ++n;
    return n;
}

// From the splash to mission selection, as a first-time player goes.
std::string reachSelection(Session& session, const PilotHooks& hooks, std::ostream& log) {
    AutopilotResult r = playSteps(session, R"(launch
timeout 10
wait 0.4
click button:Splash.Close
await scene Menu
wait 1
click button:Main_Menu.Play
wait 3
)",
                                  hooks, log);
    return r.success ? "" : "the way to mission selection failed: " + r.failure;
}

// Leaves a mission that was not won, as a player would: OK the objective if it still
// shows, pause, main menu, Play. True once mission selection is reached.
bool leaveUnwon(Session& session, const PilotHooks& hooks, std::ostream& log) {
    // Each turn looks at the screen afresh and takes one step, the button nearest the exit first.
    // From an open objective that can be OK, then pause, then main menu: three turns. When none is
    // reachable a second passes, and the limit of 20 turns keeps a stuck screen from looping
    // forever.
    for (int attempt = 0; attempt < 20 && session.sceneName() == "GamePlay"; ++attempt) {
        std::string step;
        if (reachable(session, "button:UIScript.Btn_MainMenu"))
            step = "click button:UIScript.Btn_MainMenu\nawait scene Menu\n";
        else if (reachable(session, "button:UIScript.Btn_Paused"))
            step = "click button:UIScript.Btn_Paused\n";
        else if (reachable(session, "button:UIScript.BtnOk"))
            step = "click button:UIScript.BtnOk\n";
        else
            step = "wait 1\n";
        if (!playSteps(session, "timeout 10\n" + step, hooks, log).success) return false;
    }
    // Reached on running out of turns as well, so the scene decides whether leaving worked.
    if (session.sceneName() != "Menu") return false;
    return playSteps(session, "wait 1\nclick button:Main_Menu.Play\nwait 3\n", hooks, log).success;
}

// Returns the reason there is no usable plan, or an empty string on success; `plan` is written
// only on success.
std::string planOf(int level, Plan& plan) {
    const std::string path = planPathForLevel(level);
    // Tested first so that a mission without a plan is reported as such and not as a read error.
    if (!std::filesystem::exists(path)) return "no plan yet";
    PlanParse parsed = readPlanFile(path);
    if (!parsed.error.empty()) return parsed.error;
    plan = std::move(parsed.plan);
    // The campaign arrives through mission selection, not straight into the level.
    std::erase_if(plan.steps, [](const PlanStep& s) { return s.args[0] == "level"; });
    return "";
}

// One mission from its card to the verdict and back on mission selection.
CampaignMission playMission(Session& session, int level, const PilotHooks& hooks,
                            std::ostream& log) {
    CampaignMission m;
    m.level = level;
    const double began = wallNow();
    rc::SettingsStore& store = session.store();
    // Read before the card is pressed, so the later difference is this mission's own: a total
    // going from 500 to 620 scores 120.
    const int scoreBefore = store.getInt(game::saved::kTotalScore);
    const std::string card = "button:MissionSelection.LevelSelected(" + std::to_string(level) + ")";
    AutopilotResult open = playSteps(
        session,
        "timeout 10\nexpect reachable " + card + "\nclick " + card + "\nawait scene GamePlay\n",
        hooks, log);
    if (!open.success) {
        // runCampaign searches for the words "could not be" and stops on them, so keep them in
        // step with that search.
        m.failure = "its card could not be pressed: " + open.failure;
        return m;
    }
    Plan plan;
    m.failure = planOf(level, plan);
    m.hasPlan = m.failure.empty();
    if (m.hasPlan) {
        const AutopilotResult r = runPlan(session, plan, log, hooks);
        m.simulatedSeconds = r.simulatedSeconds;
        m.countdownSeconds = r.countdownSeconds;
        m.won = r.success;
        if (!r.success) m.failure = r.failure;
    }
    if (m.won) {
        // The popup comes 1.25 real seconds into the success dialog on even level indices
        // of a game not rated yet; a first-time player answers it, then goes on.
        AutopilotResult next = playSteps(session, "wait 1.5\n", hooks, log);
        // No popup is the usual case: `next` then keeps the success of the wait and the run goes
        // on to Next.
        if (next.success && reachable(session, "button:UIScript.NoThanks"))
            next = playSteps(session, "click button:UIScript.NoThanks\n", hooks, log);
        if (next.success)
            next = playSteps(
                session, "timeout 10\nclick button:UIScript.Btn_Next\nawait scene Menu\nwait 3\n",
                hooks, log);
        if (!next.success) {
            // A win counts only once Next has led back to the menu.
            m.won = false;
            m.failure = "after the win: " + next.failure;
        }
        m.score = store.getInt(game::saved::kTotalScore) - scoreBefore;
    } else {
        // Open the next mission as --from would, so the later plans are still played.
        if (level < kLastLevel && store.getInt(game::saved::kUnlockedLevels) < level + 1)
            store.setInt(game::saved::kUnlockedLevels, level + 1);
        // Appended so the first reason stays readable; its wording also ends the campaign in
        // runCampaign.
        if (!leaveUnwon(session, hooks, log)) m.failure += "; and it could not be left";
    }
    m.wallSeconds = wallNow() - began;
    return m;
}

}  // namespace

int CampaignResult::won() const {
    int n = 0;
    for (const CampaignMission& m : missions) n += m.won ? 1 : 0;
    return n;
}

// An empty list is not complete, although its 0 wins equal its 0 missions.
bool CampaignResult::complete() const {
    return failure.empty() && !missions.empty() && won() == static_cast<int>(missions.size());
}

void prepareCampaignSave(Session& session, int from) {
    // Starting at 0 leaves the save untouched, so the first launch is a first-time player's.
    if (from <= 0) return;
    rc::SettingsStore& store = session.store();
    store.setInt(game::saved::kFirstTime, 1);
    store.setFloat(game::saved::kVolume, 1.0f);
    store.setFloat(game::saved::kMusic, 1.0f);
    // The stored number equals the highest open level index: from 5 stores 5, which makes that
    // card the first one played.
    store.setInt(game::saved::kUnlockedLevels, from);
}

CampaignResult runCampaign(Session& session, int from, std::ostream& out, const PilotHooks& hooks) {
    CampaignResult result;
    const double began = wallNow();
    const double simulatedAtStart = session.engine().time().unscaledTimePrecise();
    std::ostringstream quiet;
    // The environment is read once per process. Without the variable the step log gathers in
    // `quiet` and is dropped, leaving one line per mission.
    static const bool trace = std::getenv("ROADCREW_AUTOPILOT_TRACE") != nullptr;
    std::ostream& log = trace ? out : static_cast<std::ostream&>(quiet);
    result.failure = reachSelection(session, hooks, log);
    // The baseline for the final score check, so a save that already holds points does not upset
    // it.
    const int scoreAtStart = session.store().getInt(game::saved::kTotalScore);
    // Only a campaign failure ends the loop early; a lost mission does not.
    for (int level = from; result.failure.empty() && level <= kLastLevel; ++level) {
        CampaignMission m = playMission(session, level, hooks, log);
        out << "mission " << std::setw(2) << level + 1 << " (level " << std::setw(2) << level
            << "): ";
        if (m.won) {
            out << std::fixed << std::setprecision(1) << "won in " << m.simulatedSeconds
                << " s of a " << std::setprecision(0) << m.countdownSeconds << " s countdown ("
                << (m.countdownSeconds > 0 ? 100 * m.simulatedSeconds / m.countdownSeconds : 0)
                << " %), " << (m.wallSeconds > 0 ? m.simulatedSeconds / m.wallSeconds : 0)
                << "x real time, score " << m.score << "\n";
        } else {
            out << "not won: " << m.failure << "\n";
        }
        // Both messages with these words mean mission selection was not reached or did not offer
        // the card, so later missions have nowhere to start. The text must be read before `m` is
        // moved into the list below.
        if (m.failure.find("could not be") != std::string::npos)
            result.failure = "mission " + std::to_string(level + 1) + ": " + m.failure;
        result.missions.push_back(std::move(m));
    }
    result.wallSeconds = wallNow() - began;
    result.simulatedSeconds = session.engine().time().unscaledTimePrecise() - simulatedAtStart;
    // The end checks hold only for a full set of wins, since a lost mission has its successor
    // unlocked by hand.
    if (!result.failure.empty() || result.won() != static_cast<int>(result.missions.size()))
        return result;

    // Every mission won: the save and the events show it, and the menu ends on selection.
    rc::SettingsStore& store = session.store();
    int scores = 0;
    for (const CampaignMission& m : result.missions) {
        scores += m.score;
        const int sent = levelCompleteEvents(session, m.level);
        // Both 0 and 2 events fail. Testing for an empty failure here and below keeps the first
        // fault found.
        if (sent != 1 && result.failure.empty())
            result.failure = "\"Level Complete\" for level " + std::to_string(m.level) +
                             " was sent " + std::to_string(sent) + " times";
    }
    if (store.getInt(game::saved::kUnlockedLevels) != kLastLevel && result.failure.empty())
        result.failure = "\"UnlockedLevels\" is " +
                         std::to_string(store.getInt(game::saved::kUnlockedLevels)) + ", not 24";
    // Starting from 100 with missions scoring 40 and 60, the total must be 200; points gained or
    // lost between missions show up here.
    if (store.getInt(game::saved::kTotalScore) - scoreAtStart != scores && result.failure.empty())
        result.failure = "\"TotalScore\" grew by " +
                         std::to_string(store.getInt(game::saved::kTotalScore) - scoreAtStart) +
                         ", not by the missions' " + std::to_string(scores);
    if (session.sceneName() != "Menu" && result.failure.empty())
        result.failure = "the game ended in " + session.sceneName() + ", not on mission selection";
    return result;
}

int playCampaign(Session& session, const Options& options, std::ostream& out,
                 const PilotHooks& hooks) {
    const int from = options.from.value_or(0);
    // Must come before runCampaign, whose first step launches the game on this save.
    prepareCampaignSave(session, from);
    out << "campaign: from mission " << from + 1 << "\n";
    const CampaignResult r = runCampaign(session, from, out, hooks);
    out << std::fixed << std::setprecision(1) << "campaign: " << r.won() << " of "
        << r.missions.size() << " missions won; " << r.simulatedSeconds << " simulated seconds in "
        << std::setprecision(2) << r.wallSeconds << " s (" << std::setprecision(0)
        << (r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0)
        << "x real time), peak memory " << peakMemoryKb() / 1024 << " MB\n";
    if (!r.failure.empty()) out << "campaign: FAILED: " << r.failure << "\n";
    // Stricter than the line above: a lost mission gives status 1 even when the campaign itself
    // has no failure to print.
    return r.complete() ? 0 : 1;
}

}  // namespace app
