// A play recorded in the window replays headless to the identical state: the autopilot's
// mission 1, recorded frame by frame with its digests, given again without a window.

#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "app/autopilot.h"
#include "app/recording.h"
#include "app/session.h"
#include "platform/input/input_mapper.h"
#include "tests/render/desktop_fixture.h"

namespace rc::render::test {

// The autopilot plays through hooks that advance the real window client and copy its inputs and
// starts to the recorder, while the client, given the same recorder, is the one drawing the
// frames. The file is then closed, read back and replayed in a second session. The window's
// digest, the one stored in the file and the one the replay reaches must all agree.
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
    // A negative level becomes {true, 0} and any other is kept with false: -1 gives {true, 0}, 2
    // gives {false, 2}.
    hooks.onStart = [&](int level) { recorder.start({level < 0, std::max(level, 0)}); };
    app::PlanParse plan = app::readPlanFile(app::planPathForLevel(0));
    ASSERT_EQ(plan.error, "");
    std::ostringstream log;
    const app::AutopilotResult played = app::runPlan(client_.session(), plan.plan, log, hooks);
    ASSERT_TRUE(played.success) << played.failure << "\n" << log.str();
    // Detach before finishing, so that no later client frame can reach a recorder whose file is
    // complete.
    client_.record(nullptr);
    ASSERT_TRUE(recorder.finish(client_.session(), error)) << error;
    // No frame runs between finishing and this line, so the digest describes the state the
    // recording ended on.
    const uint64_t windowDigest = app::stateDigest(client_.session(), true);

    app::Recording recording;
    ASSERT_TRUE(app::readRecording(file, recording, error)) << error;
    EXPECT_EQ(recording.finalDigest, windowDigest);
    // One recorded frame per autopilot frame: a dropped or doubled one shows here even if the
    // final states happen to agree.
    EXPECT_EQ(recording.frames, played.frames);
    // The replay gets its own session and input mapper, so the play reaches it through the
    // recording.
    app::Session headless(":memory:", app::buildScenes(), app::Physics::Simulated);
    InputMapper input;
    const app::ReplayResult r = app::replay(headless, input, recording, file);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.digest, windowDigest);
    EXPECT_EQ(headless.sceneName(), "GamePlay");
    std::remove(file.c_str());
}

// A turn of the mouse wheel over the mission strip is a "scroll" line of the recording, and
// the replay turns the strip as the play did: every frame's digest (the strip's position
// among the poses) matches.
TEST_F(DesktopInput, AMouseWheelTurnIsRecordedAndReplayed) {
    const std::string file =
        ::testing::TempDir() + "roadcrew_window_scroll_" + std::to_string(getpid()) + ".rec";
    app::Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(file, client_.session(), error)) << error;
    client_.record(&recorder);
    // The start goes in before the first key press, so the inputs that follow belong to it.
    recorder.start({true, 0});
    toMenuByKeys();
    ASSERT_TRUE(tap("PlayBtn"));
    ASSERT_TRUE(until([&] { return reachable("Mission0"); }, 600));
    frames(30);
    Object* content = engine().find("Content");
    ASSERT_NE(content, nullptr);
    const float before = content->transform().position().x;
    const Rect strip = rectOf("MissionSelectionPanel");
    // The event pushed below sets no pointer position, so the pointer itself has to be over the
    // strip first.
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), static_cast<int>(strip.center().x),
                          static_cast<int>(strip.center().y));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -3;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
    frames(20);
    // Without real movement here, a replay that ignored the wheel would still match.
    ASSERT_LT(content->transform().position().x, before - 10) << "the wheel moved nothing";
    client_.record(nullptr);
    ASSERT_TRUE(recorder.finish(client_.session(), error)) << error;

    app::Recording recording;
    ASSERT_TRUE(app::readRecording(file, recording, error)) << error;
    int scrolls = 0;
    for (const app::RecordedLine& line : recording.lines)
        if (const auto* in = std::get_if<InputEvent>(&line);
            in && in->kind == InputEvent::Kind::Scroll)
            ++scrolls;
    // One event makes one line whatever its size: a turn of -3 is not split into three.
    EXPECT_EQ(scrolls, 1);
    app::Session headless(":memory:", app::buildScenes(), app::Physics::Simulated);
    InputMapper input;
    const app::ReplayResult r = app::replay(headless, input, recording, file);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.digest, app::stateDigest(client_.session(), true));
    Object* replayed = headless.engine().find("Content");
    ASSERT_NE(replayed, nullptr);
    // Compared directly as well, so a strip that went astray is reported as a position and not
    // just as differing digests.
    EXPECT_FLOAT_EQ(replayed->transform().position().x, content->transform().position().x);
    std::remove(file.c_str());
}

}  // namespace rc::render::test
