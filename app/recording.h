#pragma once
// Recorded plays and their replay. A recording holds the build that made it, the save the
// play started from, and then, in order, what the player (or the autopilot) did: the scene
// started, the screen size, each input, and each frame's real seconds with a digest of the
// game's state after that frame. The engine's fixed steps make the game a function of
// these, so a replay on any machine reaches the same scenes, verdicts, saved keys and
// poses; the first frame whose digest differs is where the two parted.
//
// The file is plain text, one line each (docs/recordings.md).

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/input_event.h"

namespace rc {
class InputMapper;
}

namespace app {

class Session;

/// A digest of the running game: the scene, the time, and every object's name, active
/// flag and local pose; with `withSave`, the saved settings too.
uint64_t stateDigest(Session& session, bool withSave);

struct RecordedStart {
    bool launch = true;  ///< the splash scene; else straight into `level`
    int level = 0;
};
struct RecordedScreen {
    float width = 0, height = 0;
};
struct RecordedFrame {
    double seconds = 0;   ///< real seconds of the frame
    uint64_t digest = 0;  ///< the state after it
};
using RecordedLine = std::variant<RecordedStart, RecordedScreen, rc::InputEvent, RecordedFrame>;

struct Recording {
    std::string build;  ///< the version and build that recorded it
    std::vector<std::pair<std::string, std::variant<int, float>>> save;  ///< at the start
    std::vector<RecordedLine> lines;
    uint64_t finalDigest = 0;  ///< the end state, saved settings included
    long frames = 0;
};

/// This build, as a recording names it.
std::string buildName();

/// Reads a recording; on a fault, `error` names the file, the line and the frame.
bool readRecording(const std::string& path, Recording& out, std::string& error);

/// Writes a play to a file as it happens, so a play cut short keeps what it did.
class Recorder {
public:
    /// Opens the file and writes the build and the session's save as it is now.
    bool open(const std::string& path, Session& session, std::string& error);
    void start(const RecordedStart& s);
    void screen(float width, float height);
    void input(const rc::InputEvent& e);
    /// A frame of `seconds` ran; notes the state after it.
    void frame(double seconds, Session& session);
    /// Writes the end line with the final digest; false when the file could not be written.
    bool finish(Session& session, std::string& error);
    bool isOpen() const { return out_.is_open(); }

private:
    std::ofstream out_;
    std::string path_;
    float width_ = -1, height_ = -1;
    long frames_ = 0;
};

struct ReplayResult {
    bool ok = false;
    std::string error;  ///< "FILE: frame N: ..." where the replay parted from the recording
    long frames = 0;
    uint64_t digest = 0;
};

/// What runs a replayed frame: headless, the session with `input`; in the window, the
/// client (which feeds its own mapper and draws).
struct ReplayHooks {
    std::function<void(double seconds)> frame;  ///< empty: headless
};

/// Gives the recording's inputs to `session` (fresh, with its save set from the recording)
/// through `input`, frame by frame, and checks every frame's digest.
ReplayResult replay(Session& session, rc::InputMapper& input, const Recording& recording,
                    const std::string& file, const ReplayHooks& hooks = {});

/// `roadcrew replay FILE` headless: prints the digest; returns the exit status.
int runReplayCommand(const std::string& file);

}  // namespace app
