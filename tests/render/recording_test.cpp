// A play recorded in the window replays headless to the identical state: the autopilot's
// mission 1, recorded frame by frame with its digests, given again without a window.

#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "app/autopilot.h"
#include "app/recording.h"
#include "app/session.h"
#include "platform/input/input_mapper.h"
#include "tests/render/client_fixture.h"

namespace rc::render::test {

TEST_F(ClientTest, AnAutopilotPlayRecordedInTheWindowReplaysHeadlessToTheSameDigest) {
    // One file per process: several checkouts may run their tests at once.
    const std::string file =
        ::testing::TempDir() + "roadcrew_window_play_" + std::to_string(getpid()) + ".rec";
    app::Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(file, client_.session(), error)) << error;
    client_.record(&recorder);
    app::PilotHooks hooks;
    hooks.clientMovesWalker = true;
    hooks.frame = [&](double s) { client_.frame(s); };
    hooks.onInput = [&](const InputEvent& e) { recorder.input(e); };
    hooks.onStart = [&](int level) { recorder.start({level < 0, std::max(level, 0)}); };
    app::PlanParse plan = app::readPlanFile(app::planPathForLevel(0));
    ASSERT_EQ(plan.error, "");
    std::ostringstream log;
    const app::AutopilotResult played = app::runPlan(client_.session(), plan.plan, log, hooks);
    ASSERT_TRUE(played.success) << played.failure << "\n" << log.str();
    client_.record(nullptr);
    ASSERT_TRUE(recorder.finish(client_.session(), error)) << error;
    const uint64_t windowDigest = app::stateDigest(client_.session(), true);

    app::Recording recording;
    ASSERT_TRUE(app::readRecording(file, recording, error)) << error;
    EXPECT_EQ(recording.finalDigest, windowDigest);
    EXPECT_EQ(recording.frames, played.frames);
    app::Session headless(":memory:", app::buildScenes(), app::Physics::Simulated);
    InputMapper input;
    const app::ReplayResult r = app::replay(headless, input, recording, file);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.digest, windowDigest);
    EXPECT_EQ(headless.sceneName(), "GamePlay");
    std::remove(file.c_str());
}

}  // namespace rc::render::test
