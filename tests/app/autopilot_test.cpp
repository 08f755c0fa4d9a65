// The autopilot: its plans are read strictly, its failures name the plan line, and it
// plays missions 0 and 5 from start to success through a player's inputs on real physics.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/autopilot.h"
#include "app/autopilot_campaign.h"
#include "app/session.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/driving_controller.h"
#include "platform/services/analytics.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"

using namespace app;

namespace {

// A save file of its own per test, removed afterwards; a restart reopens the same file.
class SaveFile {
public:
    SaveFile() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("roadcrew_autopilot_" + std::to_string(getpid()) + "_" + std::to_string(next_++) +
                  ".db"))
                    .string();
        remove();
    }
    ~SaveFile() { remove(); }
    const std::string& path() const { return path_; }

private:
    void remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }
    std::string path_;
    static inline int next_ = 0;
};

Plan planOf(const std::string& text) {
    PlanParse p = parsePlan(text, "test.plan");
    EXPECT_EQ(p.error, "");
    return p.plan;
}

Plan levelPlan(int level) {
    PlanParse p = readPlanFile(planPathForLevel(level));
    EXPECT_EQ(p.error, "");
    return p.plan;
}

// Runs a plan on a simulated session and returns the result; the step log goes to `log`.
AutopilotResult play(Session& session, const Plan& plan, std::string& log) {
    std::ostringstream out;
    AutopilotResult r = runPlan(session, plan, out);
    log = out.str();
    return r;
}

}  // namespace

TEST(AutopilotPlan, ReadsStepsAndUnrollsRepeats) {
    const PlanParse p = parsePlan(R"(# a comment
level 5
repeat 2
  click /A
  repeat 2
    wait 0.5
  end
end
drive to nav by "/Vehicles/Excavator/ArmBase/Boom/Stick/Bucket" within 1.2
walk to nearest rocksBundle until active DoorEnable.doorBtn
)",
                                  "p.plan");
    ASSERT_EQ(p.error, "");
    std::vector<std::string> verbs;
    for (const PlanStep& s : p.plan.steps) verbs.push_back(s.args[0]);
    EXPECT_EQ(verbs, (std::vector<std::string>{"level", "click", "wait", "wait", "click", "wait",
                                               "wait", "drive", "walk"}));
    EXPECT_EQ(p.plan.steps[1].line, 4);
    EXPECT_EQ(p.plan.steps[7].args[4], "/Vehicles/Excavator/ArmBase/Boom/Stick/Bucket");
    EXPECT_EQ(p.plan.steps[7].text,
              "drive to nav by \"/Vehicles/Excavator/ArmBase/Boom/Stick/Bucket\" within 1.2");
}

TEST(AutopilotPlan, BadPlansNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"level 5\nfly to nav\n", "p.plan:2:", "unknown step 'fly'"},
        {"level 25\n", "p.plan:1:", "not 0..24"},
        {"level five\n", "p.plan:1:", "not 0..24"},
        {"wait -1\n", "p.plan:1:", "not a number of seconds"},
        {"wait\n", "p.plan:1:", "'wait' takes seconds"},
        {"hold /A\n", "p.plan:1:", "'hold' takes"},
        {"hold /A until wobbly /B\n", "p.plan:1:", "unknown condition 'wobbly'"},
        {"hold /A until angle /B w >= 3\n", "p.plan:1:", "axis 'w'"},
        {"await angle /B z => 3\n", "p.plan:1:", "'=>' is not a comparison"},
        {"await fill /B >= lots\n", "p.plan:1:", "'lots' is not a number"},
        {"await active\n", "p.plan:1:", "'active' takes one path"},
        {"expect\n", "p.plan:1:", "a condition is missing"},
        {"stick /J 0 2 until active /A\n", "p.plan:1:", "not -1..1"},
        {"drive nav\n", "p.plan:1:", "'drive' takes 'to TARGET'"},
        {"drive to nav within 0\n", "p.plan:1:", "above 0"},
        {"walk to nav until\n", "p.plan:1:", "a condition is missing"},
        {"walk to nav sideways\n", "p.plan:1:", "unexpected 'sideways'"},
        {"drive to nav by\n", "p.plan:1:", "'by' needs"},
        {"level 0\nrepeat 2\nwait 1\n", "p.plan:2:", "'repeat' without 'end'"},
        {"level 0\nend\n", "p.plan:2:", "'end' without 'repeat'"},
        {"repeat 0\nend\n", "p.plan:1:", "not 1..1000"},
        {"click \"/A\n", "p.plan:1:", ""},
        {"# nothing\n\n", "p.plan:", "no steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlanParse p = parsePlan(c.text, "p.plan");
        EXPECT_NE(p.error.find(c.where), std::string::npos) << p.error;
        EXPECT_NE(p.error.find(c.what), std::string::npos) << p.error;
        EXPECT_TRUE(p.plan.steps.empty());
    }
    EXPECT_NE(readPlanFile("/nonexistent/x.plan").error.find("cannot read"), std::string::npos);
}

TEST(AutopilotPlan, EveryMissionPlanReads) {
    int plans = 0;
    for (int level = 0; level <= 24; ++level) {
        if (!std::filesystem::exists(planPathForLevel(level))) continue;
        SCOPED_TRACE(level);
        EXPECT_EQ(readPlanFile(planPathForLevel(level)).error, "");
        ++plans;
    }
    EXPECT_GE(plans, 2);  // missions 0 and 5 at least
}

// A step that a player could not do fails the run at its line; nothing is done for them.
TEST(Autopilot, StepsAPlayerCannotDoFailAtTheirLine) {
    struct Case {
        const char* plan;
        const char* line;
        const char* what;
    };
    const Case cases[] = {
        // The door button is hidden until the walker stands at a door.
        {"level 5\nwait 3\nclick button:UIScript.BtnOk\nclick DoorEnable.doorBtn\n",
         "test.plan:4:", "cannot be pressed by a player"},
        // On a first play the brake shows only once the accelerator has been taught.
        {"level 0\nwait 4\nclick button:UIScript.BtnOk\nclick /DrvCanvas/Brake\n",
         "test.plan:4:", "cannot be pressed"},
        // No vehicle is driven while the walker is on foot.
        {"level 5\nwait 3\nclick button:UIScript.BtnOk\ndrive to nav\n",
         "test.plan:4:", "no vehicle is being driven"},
        {"level 5\ntimeout 2\nawait active DoorEnable.doorBtn\n",
         "test.plan:3:", "did not happen within 2 s"},
        // Mission 20's arm sticks stay hidden until the excavator reaches its work spot.
        {"level 19\nawait reachable UIScript.btn_okay\nclick UIScript.btn_okay\n"
         "stick \"/LevelsParent/Level 19/ArmControls/ArmJoystick\" 0 1 until active /A\n",
         "test.plan:4:", "is not a stick a player can use now"},
        {"level 5\nexpect active /No/Such/Object\n", "test.plan:2:", "/No/Such/Object"},
        {"level 0\nwait 4\nclick button:UIScript.BtnOk\nexpect active /DrvCanvas/DumperControls\n",
         "test.plan:4:", "it does not hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        Session session(":memory:", buildScenes(), Physics::Simulated);
        std::string log;
        const AutopilotResult r = play(session, planOf(c.plan), log);
        EXPECT_FALSE(r.success);
        EXPECT_NE(r.failure.find(c.line), std::string::npos) << r.failure;
        EXPECT_NE(r.failure.find(c.what), std::string::npos) << r.failure;
        EXPECT_NE(log.find("FAILED"), std::string::npos);
    }
}

// The pilot keeps what a hierarchy path named from frame to frame while the structure
// stands. Each way a path comes to name another object must reach an await at once; with
// nothing changed the await times out, which shows the first object was the one kept.
TEST(Autopilot, AHierarchyPathFollowsTheObjectItNamesNow) {
    struct Case {
        const char* what;
        bool wins;
    };
    const Case cases[] = {{"nothing", false},
                          {"replaced", true},
                          {"renamed", true},
                          {"moved under another parent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session session(":memory:", buildScenes(), Physics::Simulated);
        rc::Engine& engine = session.engine();
        const std::string what = c.what;
        int framesInLevel = 0;
        rc::Object* old = nullptr;
        rc::Object* other = nullptr;
        rc::Object* holder = nullptr;
        PilotHooks hooks;
        hooks.frame = [&](double seconds) {
            session.frame(seconds);
            if (!engine.findPath("/LevelsParent")) return;
            ++framesInLevel;
            if (framesInLevel == 5) {
                old = &engine.createObject("Probe");
                old->setActive(false);
                other = &engine.createObject("Other");
                holder = &engine.createObject("Holder");
                engine.createObject("Probe", holder);
            }
            if (framesInLevel != 100) return;
            if (what == "replaced") {
                engine.destroy(*old);
                engine.createObject("Probe");
            } else if (what == "renamed") {
                old->setName("Old");
                other->setName("Probe");
            } else if (what == "moved under another parent") {
                rc::Object* inner = holder->findChild("Probe");
                old->setParent(holder);
                inner->setParent(nullptr);
            }
        };
        std::ostringstream out;
        const AutopilotResult r = runPlan(
            session,
            planOf("level 5\nwait 1\nexpect inactive /Probe\ntimeout 3\nawait active /Probe\n"),
            out, hooks);
        EXPECT_EQ(r.success, c.wins) << r.failure << "\n" << out.str();
        EXPECT_GE(framesInLevel, 100);
    }
}

// Mission 0 on a fresh save: the driving buttons are taught on the way, the patch is filled
// and the mission won; a second play after a restart starts with every button shown and
// teaches nothing again.
TEST(Autopilot, PlaysMissionZeroWithItsTutorialRememberedAfterARestart) {
    SaveFile save;
    {
        Session session(save.path(), buildScenes(), Physics::Simulated);
        std::string log;
        const AutopilotResult r = play(session, levelPlan(0), log);
        ASSERT_TRUE(r.success) << r.failure << "\n" << log;
        rc::SettingsStore& s = session.store();
        for (const char* key : {"gas", "break", "left", "right"})
            EXPECT_EQ(s.getInt(key), 1) << key;
        EXPECT_EQ(s.getInt("gas2"), 2);
        EXPECT_EQ(s.getInt("UnlockedLevels"), 1);
        EXPECT_EQ(s.getInt("TotalScore"), 100);
        rc::Engine& e = session.engine();
        EXPECT_TRUE(e.findPath("/LevelsParent/Level 00/TutorialMission")->activeSelf());
        EXPECT_TRUE(e.findPath("/LevelsParent/Level 00/SteerMission")->activeSelf());
        EXPECT_GE(e.findPath("/LevelsParent/Level 00/RoadPatch/Fill")->transform().localScale().x,
                  0.9f);
    }
    {
        Session session(save.path(), buildScenes(), Physics::Simulated);
        const Plan opening = planOf("level 0\nwait 4\nclick button:UIScript.BtnOk\n");
        std::string log;
        ASSERT_TRUE(play(session, opening, log).success) << log;
        rc::Engine& e = session.engine();
        for (const char* b :
             {"/DrvCanvas/Accelerator", "/DrvCanvas/Brake", "/DrvCanvas/Left", "/DrvCanvas/Right"})
            EXPECT_TRUE(e.findPath(b)->getComponent<rc::Image>()->enabled()) << b;
        EXPECT_FALSE(e.findPath("/LevelsParent/Level 00/TutorialMission")->activeSelf());
        const AutopilotResult r = play(session, levelPlan(0), log);
        ASSERT_TRUE(r.success) << r.failure << "\n" << log;
        EXPECT_FALSE(e.findPath("/LevelsParent/Level 00/TutorialMission")->activeSelf());
        EXPECT_EQ(session.store().getInt("gas2"), 2);
        // A replay of a done mission adds its score but unlocks nothing new.
        EXPECT_EQ(session.store().getInt("UnlockedLevels"), 1);
    }
}

// The typical road: from mission selection into mission 5, on foot to the excavator, four
// drops, the success dialog and its saved progress, and back to mission selection with
// mission 6 open.
TEST(Autopilot, PlaysTheTypicalRoadFromMissionSelectionAndBack) {
    SaveFile save;
    Session session(save.path(), buildScenes(), Physics::Simulated);
    session.store().setInt("FirstTime", 1);
    session.store().setInt("UnlockedLevels", 5);
    session.store().setInt("TotalScore", 1000);
    std::string log;
    const Plan menu = planOf(R"(
launch
wait 0.4
click button:Splash.Close
wait 2.1
click button:Main_Menu.Play
wait 3
click button:MissionSelection.LevelSelected(5)
await scene GamePlay
)");
    ASSERT_TRUE(play(session, menu, log).success) << log;
    rc::Analytics& analytics = session.engine().system<rc::Analytics>();
    EXPECT_NE(analytics.findLast("Level Selection", "Level Select by User", 5), nullptr);

    Plan mission = levelPlan(5);
    std::erase_if(mission.steps, [](const PlanStep& s) { return s.args[0] == "level"; });
    const AutopilotResult r = play(session, mission, log);
    ASSERT_TRUE(r.success) << r.failure << "\n" << log;
    EXPECT_EQ(session.store().getInt("TotalScore"), 1350);
    EXPECT_EQ(session.store().getInt("UnlockedLevels"), 6);
    EXPECT_NE(analytics.findLast("Level Complete", "Level Complete by User", 5), nullptr);

    const Plan back = planOf(R"(
click button:UIScript.Btn_Next
await scene Menu
wait 3
expect reachable button:MissionSelection.LevelSelected(6)
)");
    ASSERT_TRUE(play(session, back, log).success) << log;
}

TEST(AutopilotCommand, TakesItsLevelAndWindowFlag) {
    ParseResult r = parseOptions({"autopilot", "--level", "5", "--window", "--save", "x.db"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.mode, Options::Mode::Autopilot);
    EXPECT_EQ(r.options.level, 5);
    EXPECT_TRUE(r.options.window);
    r = parseOptions({"autopilot", "--level", "0"});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.window);

    const struct {
        std::vector<std::string> args;
        const char* what;
    } wrong[] = {
        {{"autopilot"}, "autopilot needs --level N"},
        {{"autopilot", "--level", "25"}, "0 to 24"},
        {{"--window"}, "unknown argument '--window'"},
        {{"--level", "3", "autopilot"}, "unknown argument 'autopilot'"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(parseOptions(c.args).error.find(c.what), std::string::npos)
            << parseOptions(c.args).error;
    }
}

namespace {

// A flat yard with a dump truck already being driven, the four driving buttons and a few
// markers; written to a file the session's build list points at.
constexpr const char* kYard = R"(
objects:
  - name: Ground
    position: [0, -0.5, 0]
    components: [{type: BoxCollider, size: [400, 1, 400]}]
  - prefab: DumpTruck
    position: [0, 0.1, 0]
    overrides:
      .:
        components:
          Rigidbody: {isKinematic: false}
          DrivingController: {enabled: true}
  - name: Markers
    children:
      - {name: Ahead, position: [0, 0, 40]}
      - {name: Right, position: [25, 0, 15]}
      - {name: Behind, position: [-4, 0, -10]}
  - name: DrvCanvas
    components: [{type: Canvas, referenceSize: [1920, 1080, 0]}]
    children:
      - name: Accelerator
        components:
          - {type: RectTransform, anchorMin: [1, 0, 0], anchorMax: [1, 0, 0], sizeDelta: [170, 220, 0], anchoredPosition: [-130, 150, 0]}
          - {type: Image}
          - {type: DriveButton, input: throttle}
          - {type: Button, onPress: [{target: "/DrvCanvas/Accelerator", component: DriveButton, method: Press}], onRelease: [{target: "/DrvCanvas/Accelerator", component: DriveButton, method: Release}]}
      - name: Brake
        components:
          - {type: RectTransform, anchorMin: [1, 0, 0], anchorMax: [1, 0, 0], sizeDelta: [170, 170, 0], anchoredPosition: [-330, 120, 0]}
          - {type: Image}
          - {type: DriveButton, input: brake}
          - {type: Button, onPress: [{target: "/DrvCanvas/Brake", component: DriveButton, method: Press}], onRelease: [{target: "/DrvCanvas/Brake", component: DriveButton, method: Release}]}
      - name: Left
        components:
          - {type: RectTransform, anchorMin: [0, 0, 0], anchorMax: [0, 0, 0], sizeDelta: [170, 170, 0], anchoredPosition: [130, 130, 0]}
          - {type: Image}
          - {type: DriveButton, input: left}
          - {type: Button, onPress: [{target: "/DrvCanvas/Left", component: DriveButton, method: Press}], onRelease: [{target: "/DrvCanvas/Left", component: DriveButton, method: Release}]}
      - name: Right
        components:
          - {type: RectTransform, anchorMin: [0, 0, 0], anchorMax: [0, 0, 0], sizeDelta: [170, 170, 0], anchoredPosition: [330, 130, 0]}
          - {type: Image}
          - {type: DriveButton, input: right}
          - {type: Button, onPress: [{target: "/DrvCanvas/Right", component: DriveButton, method: Press}], onRelease: [{target: "/DrvCanvas/Right", component: DriveButton, method: Release}]}
)";

}  // namespace

// Driving by the heading error reaches a target ahead, one off to the side and one close
// behind (inside the turning circle, so the truck must back up), and stops there.
TEST(AutopilotDriving, ReachesTargetsAheadAsideAndBehindAndStops) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("roadcrew_yard_" + std::to_string(getpid()) + ".yaml"))
                                 .string();
    {
        std::ofstream out(file);
        out << kYard;
    }
    const std::vector<rc::SceneEntry> scenes = {{"Yard", file}};
    for (const char* target : {"Ahead", "Right", "Behind"}) {
        SCOPED_TRACE(target);
        Session session(":memory:", scenes, Physics::Simulated);
        std::string log;
        const std::string plan = std::string("launch\nwait 1\ntimeout 40\ndrive to /Markers/") +
                                 target + " within 2\nwait 1\n";
        const AutopilotResult r = play(session, planOf(plan), log);
        ASSERT_TRUE(r.success) << r.failure << "\n" << log;
        rc::Engine& e = session.engine();
        const rc::Vec3 truck = e.findPath("/DumpTruck")->transform().position();
        const rc::Vec3 goal = e.findPath(std::string("/Markers/") + target)->transform().position();
        EXPECT_LT(glm::length(rc::Vec3(truck.x - goal.x, 0, truck.z - goal.z)), 3.0f);
        EXPECT_LT(std::fabs(e.findPath("/DumpTruck")->getComponent<rc::DrivingController>()->speed),
                  1.0f);
    }
    std::filesystem::remove(file);
}

// The campaign from a fresh save: exactly the missions that have a plan are won, each
// through mission selection; the ones without a plan are left by pause and main menu and
// the next one opened, so every plan is played.
TEST(AutopilotCampaign, WinsExactlyTheMissionsThatHaveAPlan) {
    SaveFile save;
    Session session(save.path(), buildScenes(), Physics::Simulated);
    std::ostringstream out;
    const CampaignResult r = runCampaign(session, 0, out);
    ASSERT_EQ(r.missions.size(), 25u) << r.failure << "\n" << out.str();
    for (const CampaignMission& m : r.missions) {
        SCOPED_TRACE("level " + std::to_string(m.level));
        EXPECT_EQ(m.hasPlan, std::filesystem::exists(planPathForLevel(m.level)));
        EXPECT_EQ(m.won, m.hasPlan) << m.failure << "\n" << out.str();
        if (m.won) {
            EXPECT_GT(m.score, 0);
        }
        if (m.won) {
            rc::Analytics& analytics = session.engine().system<rc::Analytics>();
            EXPECT_NE(analytics.findLast("Level Complete", "Level Complete by User", m.level),
                      nullptr);
        }
    }
    if (r.won() == 25) {
        EXPECT_TRUE(r.complete()) << r.failure;
    }
    EXPECT_EQ(session.sceneName(), "Menu");
}

// --from N starts on a save with N missions open, so the first card pressed is N's.
TEST(AutopilotCampaign, FromAMissionStartsWithTheOnesBeforeItUnlocked) {
    SaveFile save;
    Session session(save.path(), buildScenes(), Physics::Simulated);
    prepareCampaignSave(session, 23);
    std::ostringstream out;
    const CampaignResult r = runCampaign(session, 23, out);
    ASSERT_EQ(r.missions.size(), 2u) << r.failure << "\n" << out.str();
    EXPECT_EQ(r.missions[0].level, 23);
    EXPECT_GE(session.store().getInt("UnlockedLevels"), 24);
}

TEST(AutopilotCommand, TakesTheCampaignAndItsStart) {
    ParseResult r = parseOptions({"autopilot", "--campaign", "--from", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.campaign);
    EXPECT_EQ(r.options.from, 3);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case bad[] = {
        {{"autopilot", "--campaign", "--level", "2"}, "not both"},
        {{"autopilot", "--level", "2", "--from", "1"}, "--from goes with --campaign"},
        {{"autopilot", "--campaign", "--from", "25"}, "0 to 24"},
        {{"autopilot", "--campaign", "--from"}, "0 to 24"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.error);
        EXPECT_NE(parseOptions(c.args).error.find(c.error), std::string::npos)
            << parseOptions(c.args).error;
    }
}
