#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::vector<rc::SceneEntry>& testScenes() {
    static const std::vector<rc::SceneEntry> scenes = {
        {"Runner", std::string(ROADCREW_SOURCE_DIR) + "/tests/app/fixtures/runner_scene.yaml"}};
    return scenes;
}

// Writes a scenario to a temporary file, runs it, returns the output and exit status.
struct RunResult {
    std::string output;
    int status;
};
RunResult runText(const std::vector<std::string>& scripts) {
    const fs::path dir = fs::temp_directory_path() / ("rc-scn-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (size_t i = 0; i < scripts.size(); ++i) {
        const fs::path f = dir / ("s" + std::to_string(i) + ".scn");
        std::ofstream(f) << scripts[i];
        files.push_back(f.string());
    }
    std::ostringstream out;
    const int status = app::runScenarioFiles(files, out, testScenes());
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
    EXPECT_EQ(r.output, "6 passed, 0 failed\n");
}

TEST(ScenarioRunner, AFailureNamesFileLineAndWhatWasFound) {
    RunResult r = runText({"launch\nexpect field /Canvas/Bar Image.fillAmount > 0.5\n"
                     "expect active /Canvas\n"});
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
    RunResult r = runText({"save TotalScore 7\n", "expect save TotalScore == 0\n",
                     "save TotalScore 9\n", "keep save\nexpect save TotalScore == 9\n"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "2 passed, 0 failed\n");
}

TEST(ScenarioRunner, RestartKeepsTheSaveAndResetsTheProcess) {
    RunResult r = runText({"launch\nsave UnlockedLevels 4\nrestart\nexpect save UnlockedLevels == 4\n"
                     "launch\nexpect scene Runner\n"});
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
