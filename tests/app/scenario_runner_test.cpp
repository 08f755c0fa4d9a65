/*
 * Runs the scenario runner from end to end: scripts go in as files, and the checks read its exit
 * status and its printed output. Most tests go through runText, which names the files s0.scn,
 * s1.scn and so on, and the expected messages rely on those names and on line numbers counted from
 * 1. An expectation that finds another value is counted and its file goes on, while a command that
 * cannot run counts as one failure and ends its file. Status 0 means nothing failed, 1 that
 * something did, and 2 that the runner had no folder to work in.
 */
#include "app/scenario_runner.h"

#include "app/session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::vector<rc::SceneEntry>& testScenes() {
    // Built on the first call and kept for the whole process, so the reference handed out stays
    // valid, also as the default argument of runText.
    static const std::vector<rc::SceneEntry> scenes = {
        {"Runner", std::string(ROADCREW_SOURCE_DIR) + "/tests/app/fixtures/runner_scene.yaml"}};
    return scenes;
}

// Writes a scenario to a temporary file, runs it, returns the output and exit status.
struct RunResult {
    std::string output;
    int status;
};
// Each script becomes a file of its own and all of them go to one call of the runner, so a test
// can see what carries over from one file to the next. The files are gone when this returns, and
// the output and status are what is left to check.
RunResult runText(const std::vector<std::string>& scripts,
                  const std::vector<rc::SceneEntry>& scenes = testScenes()) {
    const fs::path dir = fs::temp_directory_path() / ("rc-scn-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (size_t i = 0; i < scripts.size(); ++i) {
        const fs::path f = dir / ("s" + std::to_string(i) + ".scn");
        // The stream is a temporary, so it is closed, and the text is on disk, at the end of this
        // statement, before the runner opens the file.
        std::ofstream(f) << scripts[i];
        files.push_back(f.string());
    }
    std::ostringstream out;
    const int status = app::runScenarioFiles(files, out, scenes);
    fs::remove_all(dir);
    return {out.str(), status};
}

TEST(ScenarioRunner, APassingFileEndsWithTheTally) {
    RunResult r = runText({R"(# the button plays the sound
launch
expect scene Runner
expect text /Canvas/Label "Ready"
expect field /Canvas/Bar Image.fillAmount ~ 0.4
expect field /Speaker AudioSource.playing == false
click /Canvas/Play
expect field /Speaker AudioSource.playing == true
click button:AudioSource.Play
overlap tag:Player /Gate
frames 2
separate tag:Player /Gate
frames 2
save Volume 0.5
expect save Volume ~ 0.5
)"});
    EXPECT_EQ(r.status, 0) << r.output;
    // The tally counts expect lines, of which the script has six. Commands such as click, frames
    // and save add nothing to it when they succeed.
    EXPECT_EQ(r.output, "6 passed, 0 failed\n");
}

TEST(ScenarioRunner, AFailureNamesFileLineAndWhatWasFound) {
    RunResult r =
        runText({"launch\nexpect field /Canvas/Bar Image.fillAmount > 0.5\n"
                 "expect active /Canvas\n"});
    // One failed expectation is enough for status 1, though the line after it still ran and
    // passed, as the tally of 1 passed, 1 failed shows.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("s0.scn:2: expected /Canvas/Bar Image.fillAmount > 0.5, found 0.4"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("1 passed, 1 failed\n"), std::string::npos) << r.output;
}

TEST(ScenarioRunner, ACommandThatCannotRunEndsItsFile) {
    struct Case {
        std::string script;
        std::string mentions;
    };
    // Between them the cases cover a target that is missing or cannot be pressed, a command or
    // field that does not exist, a value of the wrong kind, too many arguments and a line that
    // cannot be split into words. An expect line ends its file too when what it names cannot be
    // looked up.
    const Case cases[] = {
        {"launch\nclick /Canvas/Nowhere\nexpect active /Canvas\n", "no object at /Canvas/Nowhere"},
        {"launch\nclick /Canvas/Hidden\n", "cannot be pressed"},
        {"launch\nclick button:AudioSource.Pause\n", "0 active buttons"},
        {"launch\nfly away\n", "unknown command 'fly'"},
        {"launch\nexpect field /Speaker AudioSource.pitch == 1\n", "no field pitch"},
        {"launch\nset /Canvas/Bar Image.fillAmount \"full\"\n", "Image.fillAmount"},
        {"launch\ncall /Speaker AudioSource.Play 3\n", "takes 0 arguments"},
        {"expect \"unterminated\n", "quote is not closed"},
    };
    for (const Case& c : cases) {
        RunResult r = runText({c.script});
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.script << "\n" << r.output;
        EXPECT_EQ(r.output.find("expect active"), std::string::npos) << "the file went on";
    }
}

TEST(ScenarioRunner, EachFileStartsFreshUnlessItKeepsTheSave) {
    // The 7 saved by the first file must read as 0 in the second. The fourth file says keep save
    // and so sees the 9 of the third. Two expect lines make the tally of 2.
    RunResult r = runText({"save TotalScore 7\n", "expect save TotalScore == 0\n",
                           "save TotalScore 9\n", "keep save\nexpect save TotalScore == 9\n"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "2 passed, 0 failed\n");
}

TEST(ScenarioRunner, RestartKeepsTheSaveAndResetsTheProcess) {
    // The save is read before the second launch, which shows that it outlives the restart itself
    // and does not depend on a scene being loaded.
    RunResult r =
        runText({"launch\nsave UnlockedLevels 4\nrestart\nexpect save UnlockedLevels == 4\n"
                 "launch\nexpect scene Runner\n"});
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace

// The forms for scenes full of like pieces, poses, vectors, physics steps, method runs and
// spawned prefabs, each through a passing file.
TEST(ScenarioRunner, FormsForLikePiecesPosesStepsCallsAndSpawns) {
    // The lines build on one another, so their order matters. The crate is moved to world x 4
    // before its local x is read as -6, which fits a parent 10 along x, and the call count must be
    // 0 before the button and the direct call bring it to 2. A count of a tag that nothing carries
    // is a plain 0, whereas naming one object by such a tag is an error. The script holds 21
    // expect lines, and the tally has to match them.
    RunResult r = runText({R"scn(launch
# the k-th of like pieces, in hierarchy order, and how many are active
expect transform tag:Cube#1 position x ~ 3
expect transform name:Mud#0 world position x ~ 10
expect count tag:Cube == 2
expect count name:Mud == 2
expect count tag:NoSuchTag == 0
# a component narrowed to a level root, by // or by a plain step
expect field level:1//AudioSource AudioSource.playing == false
expect active level:0/AudioSource
expect inactive "/LevelsParent/Level 01//AudioSource"
# poses, local and world
set transform /Pieces/Crate rotation 0 0 20
expect transform /Pieces/Crate rotation z ~ 20
set transform /Pieces/Crate world position 4 1 0
expect transform /Pieces/Crate position x ~ -6
expect transform /Pieces world scale y == 1
# vectors and colours by member and by printed form
expect field /Pieces/Crate BoxCollider.size.y ~ 2
expect field /Pieces/Crate MeshRenderer.color.b ~ 0.75
expect field /Pieces/Crate MeshRenderer.color == "rgba(0.25, 0.5, 0.75, 1)"
expect field /Pieces/Crate BoxCollider.size == "(1, 2, 1)"
expect field /Pieces/Crate BoxCollider.size != "(1, 2, 2)"
# exactly ten physics steps: the ball falls at 10 x 0.02 s x 9.81 m/s2
steps 10
expect field /Ball Rigidbody.velocity.y ~ -1.962
# runs by name: a button's binding, then a call
expect calls AudioSource.Play == 0
click /Canvas/Play
call /Speaker AudioSource.Play
expect calls AudioSource.Play == 2
# a prefab copy where the level does not happen to hold one
spawn LooseRock under /Pieces at 1 2 3 as Extra
expect transform /Pieces/Extra position y ~ 2
expect count tag:snowyRock == 1
)scn"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "21 passed, 0 failed\n");
}

const std::vector<rc::SceneEntry>& switchScenes() {
    // Splash comes from a scene file that loads, and Menu from one with mistakes in it, so the
    // launch succeeds and the trouble starts at the switch.
    static const std::vector<rc::SceneEntry> scenes = {
        {"Splash", std::string(ROADCREW_SOURCE_DIR) + "/tests/app/fixtures/switch_scene.yaml"},
        {"Menu", std::string(ROADCREW_SOURCE_DIR) + "/tests/app/fixtures/faulty_scene.yaml"}};
    return scenes;
}

// A scene switch that fails while frames run (Splash to Menu here) ends the file with the
// scene's errors, each as file:line:col, at the line whose frames met it.
TEST(ScenarioRunner, ASwitchToAFaultySceneFailsWithItsErrors) {
    RunResult r = runText({"launch\nexpect scene Splash\ncall /Splash Splash.LoadMenu\nframes 2\n"
                           "expect scene Splash\n"},
                          switchScenes());
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string faulty =
        std::string(ROADCREW_SOURCE_DIR) + "/tests/app/fixtures/faulty_scene.yaml";
    EXPECT_NE(r.output.find("s0.scn:4: cannot load scene 'Menu':\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(faulty + ":4:5: /A: posiiton: unknown key 'posiiton'"),
              std::string::npos)
        << r.output;
    // The second mistake sits two lines below the first, so finding both shows that reading the
    // scene does not stop at the first error.
    EXPECT_NE(r.output.find(faulty + ":6:25: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("unknown component 'NoSuchComponent'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 passed, 1 failed"), std::string::npos) << r.output;
}

// An argument of the wrong kind is refused, naming it, rather than run as 0.
TEST(ScenarioRunner, CallArgumentsMustBeOfTheirParametersKind) {
    // The quoted 3 is refused as well: quotes make it text, even though its characters would read
    // as a number.
    const char* cases[][2] = {
        {"call UIScript UIScript.Stars abc", "argument 1 'abc' is not a whole number"},
        {"call UIScript UIScript.Stars 1.5", "argument 1 '1.5' is not a whole number"},
        {"call UIScript UIScript.Stars \"3\"", "argument 1 '3' is not a whole number"},
        {"call UIScript UIScript.Stars true", "argument 1 'true' is not a whole number"},
    };
    std::vector<std::string> scripts;
    // One file for each call, because a refused call ends its file and would hide the ones after
    // it.
    for (const auto& c : cases) scripts.push_back(std::string("level 0\n") + c[0] + "\n");
    // The counterpart with a proper argument. It becomes s4.scn, which must not appear in the
    // output, and it adds no pass because it has no expect line.
    scripts.push_back("level 0\ncall UIScript UIScript.Stars 2\n");
    // Uses the game's own scenes, since level 0 and UIScript are not among the fixture scenes.
    RunResult r = runText(scripts, app::buildScenes());
    EXPECT_EQ(r.status, 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(r.output.find("s" + std::to_string(i) + ".scn:2: Stars(int): " + cases[i][1]),
                  std::string::npos)
            << r.output;
    EXPECT_EQ(r.output.find("s4.scn"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0 passed, 4 failed"), std::string::npos) << r.output;
}

// What the runner is given that is not a scenario file, or no place for its saves, is one
// clear error, never a pass with nothing run nor a crash.
TEST(ScenarioRunner, WhatIsNotAScenarioFileIsRefused) {
    const fs::path dir = fs::temp_directory_path() / ("rc-scn-dir-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string file;
        std::string mentions;
    };
    // /dev/zero gives bytes without end, so a runner that read it to its end would not come back.
    // It has to be turned away by its kind before it is read.
    const Case cases[] = {{dir.string(), "is a folder, not a scenario file"},
                          {"/dev/zero", "is not a regular file"},
                          {(dir / "none.scn").string(), "cannot open the scenario file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream out;
        // A path that cannot be run counts as one failed file, so the status is 1 and not 0 for a
        // run in which nothing was tried.
        EXPECT_EQ(app::runScenarioFiles({c.file}, out, testScenes()), 1);
        EXPECT_NE(out.str().find(c.file + ": " + c.mentions), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("0 passed, 1 failed"), std::string::npos) << out.str();
    }
    fs::remove_all(dir);

    const char* old = std::getenv("TMPDIR");
    // Copied at once, because setenv may invalidate the text that getenv pointed to.
    const std::string kept = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent/roadcrew-tmp", 1);
    std::ostringstream out;
    // x.scn does not exist either, but the missing folder is reported first, which the different
    // status shows.
    const int status = app::runScenarioFiles({"x.scn"}, out, testScenes());
    // Put back before the checks, since later tests ask for the temporary folder as well. The test
    // is on the pointer, so a variable that was set but empty becomes empty again, and one that
    // was not set is removed.
    if (old)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.str().find("TMPDIR '/nonexistent/roadcrew-tmp' is not a folder"),
              std::string::npos)
        << out.str();
}

// Each form's faults are one clear error: no match, several, a bad index, a bad axis.
TEST(ScenarioRunner, TheNewFormsNameWhatIsWrong) {
    struct Case {
        std::string line;
        std::string mentions;
    };
    // Indexes after # count from 0, so with two cubes #1 is the last and #2 is refused. A selector
    // that should give one object is tried with none and with several matches, and each message
    // states the number found. The upper limit for seconds, 86400, is one day, 24 x 3600.
    const Case cases[] = {
        {"expect active tag:Cube", "2 active objects have the tag Cube; pick one with #K"},
        {"expect active tag:Cube#2", "2 active objects have the tag Cube, no #2"},
        {"expect active tag:Cube#x", "bad index 'x' in tag:Cube#x"},
        {"expect active name:Nobody", "0 active objects have the name Nobody"},
        {"expect active level:7", "/LevelsParent has 2 level roots, no 7"},
        {"expect active level:x", "bad level index in level:x"},
        {"expect active AudioSource", "3 objects carry a AudioSource; name one by path"},
        {"expect active /LevelsParent//AudioSource",
         "2 objects below /LevelsParent carry a AudioSource"},
        {"expect active level:0//Rigidbody",
         "0 objects below /LevelsParent/Level 00 carry a Rigidbody"},
        {"expect active level:0/Nothing", "has no child Nothing (nor a Nothing below it)"},
        {"expect active level:0//", "a component name must follow //"},
        {"expect count /Pieces == 2", "expect count takes tag:X or name:X"},
        {"expect transform /Pieces position w == 1", "axis 'w' is not x, y or z"},
        {"expect transform /Pieces size x == 1", "'size' is not position, rotation or scale"},
        {"expect transform /Pieces position x", "usage: expect transform"},
        {"set transform /Pieces world scale 1 1 1", "a world scale cannot be set"},
        {"set transform /Pieces position 1 two 3", "'two' is not a number"},
        {"expect field /Pieces/Crate BoxCollider.size.r == 1", "which has no member 'r'"},
        {"expect calls AudioSource.Nope == 1", "AudioSource has no method Nope"},
        {"expect calls Nothing.Play == 1", "no component class Nothing"},
        {"steps -3", "steps needs a count, 0 or more"},
        {"spawn NoSuchPrefab under /Pieces at 0 0 0", "spawn NoSuchPrefab:"},
        {"spawn ../etc/x under /Pieces at 0 0 0", "a prefab is named by its file name"},
        {"spawn LooseRock under /Nowhere at 0 0 0", "no object at /Nowhere"},
        {"spawn LooseRock at 0 0 0", "usage: spawn PREFAB under PATH at X Y Z [as NAME]"},
        // Numbers a run cannot use are refused, not read as 0 or as no frames.
        {"level 25", "level 25: the level index must be 0 to 24"},
        {"level -1", "level -1: the level index must be 0 to 24"},
        {"level abc", "level abc: the level index must be 0 to 24"},
        {"advance inf", "advance: needs seconds, 0 to 86400, not 'inf'"},
        {"advance 1e300", "advance: needs seconds, 0 to 86400, not '1e300'"},
        {"advance nan", "advance: needs seconds"},
        {"advance 2x", "advance: needs seconds"},
        {"hold /Canvas/Play inf", "hold: needs seconds"},
        {"frames 1e3", "frames needs a count"},
        {"frames -1", "frames needs a count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RunResult r = runText({"launch\n" + c.line + "\n"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("s0.scn:2: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}
