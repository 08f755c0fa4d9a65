// Recordings: a play recorded headless replays to its digest, and a recording that is cut
// short, garbled or from another course of play is refused with its file, line and frame.

#include "app/recording.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/session.h"
#include "platform/input/input_mapper.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// SetUp records a play of 240 frames before each test, so a test starts from a finished file and
// the digest the play ended with. The tests then replay that file as it is, or rewrite it through
// lines() and write() first.
class Recordings : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = (fs::temp_directory_path() / ("roadcrew_rec_" + std::to_string(getpid()) + ".rec"))
                    .string();
        // Mission 1 from the objective on: hold the accelerator a second, then let go.
        Session session(":memory:", buildScenes(), Physics::Simulated);
        session.store().setInt("FirstTime", 1);
        rc::InputMapper input;
        Recorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(file_, session, error)) << error;
        // Passes what the mapper reports on to the recorder, so the presses made in the loop below
        // reach the file without being written there by hand.
        input.onInput = [&](const rc::InputEvent& e) { recorder.input(e); };
        recorder.screen(1280, 720);
        session.engine().system<rc::UiSystem>().setScreenSize({1280, 720});
        recorder.start({false, 0});
        ASSERT_TRUE(session.startLevel(0, error)) << error;
        // The accelerator goes down at frame 60 and up at 120. Of those 60 frames 20 last 1/45 s
        // and 40 last 1/60 s, about 1.1 s of play. The pointer press at 130 adds a second kind of
        // input to the recording.
        for (int f = 0; f < 240; ++f) {
            if (f == 60) input.setAction(session.engine(), rc::Action::Accelerate, true);
            if (f == 120) input.setAction(session.engine(), rc::Action::Accelerate, false);
            if (f == 130) input.pointerDown(session.engine(), {640, 360}, 0);
            if (f == 131) input.pointerUp(session.engine(), {640, 360}, 0);
            const double dt = f % 3 ? 1.0 / 60 : 1.0 / 45;  // a window's uneven frames
            // Each turn keeps one order: input, the mapper's own step, the session's frame, then
            // the recorder. The recorder comes last because it is given the session as the frame
            // left it.
            input.beforeFrame(session.engine());
            session.frame(dt);
            recorder.frame(dt, session);
        }
        ASSERT_TRUE(recorder.finish(session, error)) << error;
        // Taken from the live session, not from the file, so the replay test compares against a
        // value that did not pass through the recording.
        finalDigest_ = stateDigest(session, true);
    }
    void TearDown() override { std::remove(file_.c_str()); }

    std::vector<std::string> lines() {
        std::ifstream in(file_);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    void write(const std::vector<std::string>& ls) {
        std::ofstream out(file_, std::ios::trunc);
        for (const std::string& l : ls) out << l << "\n";
    }
    // A file that cannot be read gives an empty result and the reason in readError, so callers
    // check readError before they trust the result. A readable file is played in a new session
    // with an in-memory store, set up with the same scenes and physics as the recorded one.
    ReplayResult replayFile(std::string& readError) {
        Recording recording;
        if (!readRecording(file_, recording, readError)) return {};
        Session session(":memory:", buildScenes(), Physics::Simulated);
        rc::InputMapper input;
        return replay(session, input, recording, file_);
    }

    std::string file_;
    uint64_t finalDigest_ = 0;
};

TEST_F(Recordings, AHeadlessPlayReplaysToItsDigest) {
    std::string error;
    const ReplayResult r = replayFile(error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.frames, 240);
    EXPECT_EQ(r.digest, finalDigest_);
}

TEST_F(Recordings, ACutOrGarbledFileIsRefusedWithItsLineAndFrame) {
    const std::vector<std::string> good = lines();
    // Where the 101st frame line is: frames before it are 100.
    size_t frame100 = 0;
    // rfind with position 0 tests for a prefix. The counter moves on frame lines alone, because &&
    // skips n++ for the others, so the line kept is the one met when n is 100. Input lines in
    // between shift its index, which is why it is searched for and not computed.
    for (size_t i = 0, n = 0; i < good.size(); ++i)
        if (good[i].rfind("frame ", 0) == 0 && n++ == 100) frame100 = i;
    ASSERT_GT(frame100, 0u);
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> spoil;
        std::string mentions;
    };
    // The file line in a message counts from 1, hence frame100 + 1, while the frame number counts
    // from 0. Halving the file drops its end line, and the wrong count case keeps a well-formed
    // end line whose 7 disagrees with the 240 frames above it.
    const Case cases[] = {
        {"cut short", [](auto& ls) { ls.resize(ls.size() / 2); }, "ends without its end line"},
        {"garbled frame", [&](auto& ls) { ls[frame100] = "frame 0.0166 zz"; },
         ":" + std::to_string(frame100 + 1) + ": frame 100: 'zz' is not a digest"},
        {"unknown line", [&](auto& ls) { ls[frame100] = "teleport 1 2 3"; },
         "unknown line 'teleport'"},
        {"not a number", [&](auto& ls) { ls[frame100] = "frame inf 0123456789abcdef"; },
         "'inf' is not a finite number"},
        {"wrong count", [](auto& ls) { ls.back() = "end 7 0123456789abcdef"; },
         "the end line counts 7 frames, the file holds 240"},
        {"foreign file", [](auto& ls) { ls[0] = "hello"; }, "not a roadcrew recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy of the good lines, so one case's damage does not carry
        // over to the next.
        std::vector<std::string> ls = good;
        c.spoil(ls);
        write(ls);
        Recording recording;
        std::string error;
        EXPECT_FALSE(readRecording(file_, recording, error));
        EXPECT_NE(error.find(file_), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(Recordings, AReplayThatPartsNamesTheFirstFrameWhereItDid) {
    std::vector<std::string> ls = lines();
    // A different press at frame 60: the accelerator's action becomes the brake's.
    bool changed = false;
    // Changes the first press alone. The file still reads without error, so the difference can
    // come to light only while it is replayed.
    for (std::string& l : ls)
        if (!changed && l.rfind("action 0 down", 0) == 0) {
            l = "action 1 down";
            changed = true;
        }
    ASSERT_TRUE(changed);
    write(ls);
    std::string error;
    const ReplayResult r = replayFile(error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(r.ok);
    // Matches on the leading 6 because the digests need not differ in the very frame of the press.
    EXPECT_NE(r.error.find(": frame 6"), std::string::npos) << r.error;  // frame 60-something
    EXPECT_NE(r.error.find("parts from the recording"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace app
