/*
 * Records a play as lines of text and plays such a file back, checking that the game goes the same
 * way. Recorder writes the saved settings, then starts, screen sizes, inputs and frames as they
 * happen, and last an end line. readRecording turns the file into a Recording that keeps this
 * order, and replay feeds it to a session, comparing a digest of the game's state after each frame
 * and once more at the end. Writer and reader share no table of the format, so a changed line must
 * be changed in both.
 */
#include "app/recording.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "app/object_path.h"
#include "app/scenario_script.h"
#include "app/session.h"
#include "platform/core/transform.h"
#include "platform/input/input_mapper.h"
#include "platform/services/joystick.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_system.h"

// Numbers are written so they read back to the same bits: floats with 9 significant
// digits, a frame's seconds with 17, digests in hex.

namespace app {

namespace {

// The first line has to equal this text exactly, so changing it makes earlier recordings
// unreadable.
constexpr const char* kMagic = "roadcrew-recording 1";

// A running 64-bit hash: each byte is mixed in with xor and then spread by the multiplication, so
// the order of the bytes matters as well as their values. Changing the start value or the
// multiplier changes the digests, and existing recordings would no longer match.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // The closing zero byte marks where a text ends; without it "ab" then "c" would hash the same
    // as "a" then "bc".
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        bytes("\0", 1);
    }
    // Hashes the bytes in memory, so the width and byte order of T count, and 0.0 differs from
    // -0.0. T must have no padding, whose bytes could vary, and no pointers, whose values differ
    // between runs; strings go through text().
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

// Takes in an object and then its children, depth first. A destroyed object adds nothing of its
// own, while an inactive one is included with its flag. Only names, flags, local transforms and
// child counts are seen, so a difference in a component's fields shows up only once it affects one
// of these.
void digestObject(Fnv& f, const rc::Object& o) {
    if (o.isDestroyed()) return;
    f.text(o.name());
    f.value(o.activeSelf());
    const rc::Transform& t = o.transform();
    const rc::Vec3 p = t.localPosition(), s = t.localScale(), e = t.localEulerAngles();
    for (float v : {p.x, p.y, p.z, s.x, s.y, s.z, e.x, e.y, e.z}) f.value(v);
    // The count puts the shape of the tree into the digest: A holding B gives the counts 1 and 0,
    // while A beside B gives 0 and 0.
    f.value(o.childCount());
    for (size_t i = 0; i < o.childCount(); ++i) digestObject(f, *o.child(i));
}

// Padded with zeros to 16 digits, because LineReader::digest refuses other lengths. With the
// closing zero that takes 17 of the 20 bytes.
std::string hex(uint64_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}
// The float 0.1 becomes 0.100000001, which reads back as the same float.
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}
// Chosen by overload for a frame's seconds. Passing them as a float would drop bits, and the
// replayed clock would drift from the recorded one.
std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// These words are the file format: parseInput compares against the same spellings. The switch has
// no default, so a compiler can warn when a new kind has no word.
const char* kindName(rc::InputEvent::Kind k) {
    using K = rc::InputEvent::Kind;
    switch (k) {
        case K::Action:
            return "action";
        case K::Analog:
            return "analog";
        case K::Back:
            return "back";
        case K::PointerDown:
            return "pointer-down";
        case K::PointerMove:
            return "pointer-move";
        case K::PointerUp:
            return "pointer-up";
        case K::TouchDown:
            return "touch-down";
        case K::TouchUp:
            return "touch-up";
        case K::Stick:
            return "stick";
        case K::StickRelease:
            return "stick-release";
        case K::Scroll:
            return "scroll";
    }
    return "?";
}

// Keeps a text with spaces together as one word of the line. A quote or backslash inside gets a
// backslash in front, so a"b is written "a\"b".
std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) q += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return q + "\"";
}

// Writes only the fields the kind uses, in the order in which parseInput reads them. Pressing
// action 2 gives "action 2 down"; a pointer-down has seven values: the pointer, the position and
// the two corners of adClose.
std::string inputLine(const rc::InputEvent& e) {
    using K = rc::InputEvent::Kind;
    std::string s = kindName(e.kind);
    switch (e.kind) {
        case K::Action:
            s += " " + std::to_string(e.action) + (e.down ? " down" : " up");
            break;
        case K::Analog:
            s += " " + num(e.value.x) + " " + num(e.value.y) + " " + num(e.value.z);
            break;
        case K::Back:
            break;
        case K::PointerDown:
            s += " " + std::to_string(e.pointer) + " " + num(e.at.x) + " " + num(e.at.y) + " " +
                 num(e.adClose.min.x) + " " + num(e.adClose.min.y) + " " + num(e.adClose.max.x) +
                 " " + num(e.adClose.max.y);
            break;
        case K::PointerMove:
        case K::PointerUp:
        case K::TouchDown:
        case K::TouchUp:
            s += " " + std::to_string(e.pointer) + " " + num(e.at.x) + " " + num(e.at.y);
            break;
        case K::Stick:
            s += " " + quoted(e.path) + " " + num(e.value.x) + " " + num(e.value.y);
            break;
        case K::StickRelease:
            s += " " + quoted(e.path);
            break;
        case K::Scroll:
            s += " " + num(e.at.x) + " " + num(e.at.y) + " " + num(e.value.x);
            break;
    }
    return s;
}

// --- reading ------------------------------------------------------------------------

struct LineReader {
    // Both are references, so the words and the message must outlive the reader. Each check
    // returns false after setting error, which lets callers chain checks with && and keep the
    // message of the first that failed. The checks index w directly, so count() has to come before
    // them.
    const std::vector<std::string>& w;
    std::string& error;
    // n includes the leading word: a pointer-down line with its seven values is count(8), and the
    // message speaks of 7 values.
    bool count(size_t n) {
        if (w.size() == n) return true;
        error = "'" + w[0] + "' takes " + std::to_string(n - 1) + " values, not " +
                std::to_string(w.size() - 1);
        return false;
    }
    // As from_chars accepts "inf" and "nan", isfinite keeps them out of the game's state. Text
    // left over after the number is refused too.
    bool real(size_t i, float& out) {
        auto [p, ec] = std::from_chars(w[i].data(), w[i].data() + w[i].size(), out);
        if (ec == std::errc() && p == w[i].data() + w[i].size() && std::isfinite(out)) return true;
        error = "'" + w[i] + "' is not a finite number";
        return false;
    }
    bool real(size_t i, double& out) {
        auto [p, ec] = std::from_chars(w[i].data(), w[i].data() + w[i].size(), out);
        if (ec == std::errc() && p == w[i].data() + w[i].size() && std::isfinite(out)) return true;
        error = "'" + w[i] + "' is not a finite number";
        return false;
    }
    // Both bounds are allowed values. out may already hold a number that is out of range when this
    // returns false.
    bool whole(size_t i, int& out, int lo, int hi) {
        auto [p, ec] = std::from_chars(w[i].data(), w[i].data() + w[i].size(), out);
        if (ec == std::errc() && p == w[i].data() + w[i].size() && out >= lo && out <= hi)
            return true;
        error = "'" + w[i] + "' is not a whole number " + std::to_string(lo) + ".." +
                std::to_string(hi);
        return false;
    }
    // The length is checked because from_chars would also take a short text such as "1f", which a
    // digest cut off in the file could leave.
    bool digest(size_t i, uint64_t& out) {
        auto [p, ec] = std::from_chars(w[i].data(), w[i].data() + w[i].size(), out, 16);
        if (ec == std::errc() && p == w[i].data() + w[i].size() && w[i].size() == 16) return true;
        error = "'" + w[i] + "' is not a digest (16 hex digits)";
        return false;
    }
};

bool parseInput(LineReader& r, rc::InputEvent& e) {
    using K = rc::InputEvent::Kind;
    const std::string& k = r.w[0];
    const int kMaxPointer = 1 << 20;
    if (k == "action") {
        e.kind = K::Action;
        // The upper bound is what makes the cast back to rc::Action in give() yield one of the
        // listed actions.
        if (!r.count(3) || !r.whole(1, e.action, 0, static_cast<int>(rc::Action::Count) - 1))
            return false;
        // The comma first stores the message and then makes false the returned value; the same
        // form is used for other errors below.
        if (r.w[2] != "down" && r.w[2] != "up") return r.error = "an action goes down or up", false;
        e.down = r.w[2] == "down";
        return true;
    }
    if (k == "analog") {
        e.kind = K::Analog;
        return r.count(4) && r.real(1, e.value.x) && r.real(2, e.value.y) && r.real(3, e.value.z);
    }
    if (k == "back") {
        e.kind = K::Back;
        return r.count(1);
    }
    if (k == "pointer-down") {
        e.kind = K::PointerDown;
        return r.count(8) && r.whole(1, e.pointer, 0, kMaxPointer) && r.real(2, e.at.x) &&
               r.real(3, e.at.y) && r.real(4, e.adClose.min.x) && r.real(5, e.adClose.min.y) &&
               r.real(6, e.adClose.max.x) && r.real(7, e.adClose.max.y);
    }
    if (k == "pointer-move" || k == "pointer-up" || k == "touch-down" || k == "touch-up") {
        e.kind = k == "pointer-move" ? K::PointerMove
                 : k == "pointer-up" ? K::PointerUp
                 : k == "touch-down" ? K::TouchDown
                                     : K::TouchUp;
        return r.count(4) && r.whole(1, e.pointer, 0, kMaxPointer) && r.real(2, e.at.x) &&
               r.real(3, e.at.y);
    }
    if (k == "stick") {
        e.kind = K::Stick;
        // When the count is wrong, the path stays empty, and this stops the chain before words 2
        // and 3, which may not exist, are read. The message from count() remains.
        e.path = r.count(4) ? r.w[1] : "";
        return !e.path.empty() && r.real(2, e.value.x) && r.real(3, e.value.y);
    }
    if (k == "stick-release") {
        e.kind = K::StickRelease;
        if (!r.count(2)) return false;
        e.path = r.w[1];
        return true;
    }
    if (k == "scroll") {
        e.kind = K::Scroll;
        return r.count(4) && r.real(1, e.at.x) && r.real(2, e.at.y) && r.real(3, e.value.x);
    }
    r.error = "unknown line '" + k + "'";
    return false;
}

}  // namespace

// Recorder and replay must pass the same withSave for the same line: false for a frame, true for
// the end. The roots and settings enter in the order the engine and the store give them, so a
// changed order alone changes the digest.
uint64_t stateDigest(Session& session, bool withSave) {
    Fnv f;
    f.text(session.sceneName());
    rc::Engine& engine = session.engine();
    // The clock goes in with its full bits, so a different frame time shows at once, even if no
    // object has moved yet.
    f.value(engine.time().timePrecise());
    for (const auto& root : engine.roots()) digestObject(f, *root);
    if (withSave)
        for (const auto& [key, value] : session.store().settings()) {
            f.text(key);
            if (const int* i = std::get_if<int>(&value))
                f.value(*i);
            else
                f.value(std::get<float>(value));
        }
    return f.h;
}

std::string buildName() {
    // The date and time are those of compiling this source file; a build that leaves it uncompiled
    // keeps the old name.
    return std::string("roadcrew ") + ROADCREW_VERSION + " (" + __DATE__ + " " + __TIME__ + ")";
}

bool Recorder::open(const std::string& path, Session& session, std::string& error) {
    path_ = path;
    // An existing file at this path is emptied.
    out_.open(path, std::ios::trunc);
    if (!out_) return error = "cannot write the recording " + path, false;
    out_ << kMagic << "\n"
         << "build " << quoted(buildName()) << "\n";
    // Writes the settings as they are now, so open has to run before the play changes them; replay
    // puts these values in place before it handles the first start line.
    for (const auto& [key, value] : session.store().settings()) {
        if (const int* i = std::get_if<int>(&value))
            out_ << "save int " << quoted(key) << " " << *i << "\n";
        else
            out_ << "save float " << quoted(key) << " " << num(std::get<float>(value)) << "\n";
    }
    return true;
}

void Recorder::start(const RecordedStart& s) {
    // Without an open file this does nothing, like the other writing methods, so callers need not
    // ask whether a recording is being made.
    if (!isOpen()) return;
    out_ << (s.launch ? std::string("start launch") : "start level " + std::to_string(s.level))
         << "\n";
}

void Recorder::screen(float width, float height) {
    // Writes a line only when the size differs from the last one written, so it can be called
    // again with an unchanged size at no cost to the file.
    if (!isOpen() || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    out_ << "screen " << num(width) << " " << num(height) << "\n";
}

void Recorder::input(const rc::InputEvent& e) {
    if (isOpen()) out_ << inputLine(e) << "\n";
}

void Recorder::frame(double seconds, Session& session) {
    if (!isOpen()) return;
    // Call this after the frame has run and after its inputs were written: replay applies the
    // lines in file order, runs the frame and only then compares the digest.
    out_ << "frame " << num(seconds) << " " << hex(stateDigest(session, false)) << "\n";
    ++frames_;
}

bool Recorder::finish(Session& session, std::string& error) {
    if (!isOpen()) return true;
    out_ << "end " << frames_ << " " << hex(stateDigest(session, true)) << "\n";
    // Closing comes before the check, because buffered text may reach the disk only now, and a
    // full disk would show up only here.
    out_.close();
    if (out_.fail()) return error = "the recording " + path_ + " could not be written", false;
    return true;
}

// Adds to out without clearing it, so pass a fresh Recording. After a failure it holds the lines
// read up to that point and must not be replayed.
bool readRecording(const std::string& path, Recording& out, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = path + ": cannot read the recording", false;
    std::string line;
    int number = 0;
    long frames = 0;
    bool ended = false;
    // Names the file, the line and the number of frames read before it, for example "play.rec:7:
    // frame 2: an empty line".
    auto fail = [&](const std::string& what) {
        error =
            path + ":" + std::to_string(number) + ": frame " + std::to_string(frames) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kMagic)
                return fail("not a roadcrew recording (its first line is not '" +
                            std::string(kMagic) + "')");
            continue;
        }
        if (ended) return fail("text after the end line");
        std::vector<std::string> w;
        std::vector<bool> q;
        std::string why;
        if (!splitScenarioLine(line, w, q, why)) return fail(why);
        // Also protects the code below, which takes w[0] for granted.
        if (w.empty()) return fail("an empty line");
        // The reader writes its message into why, so each failed check below can report it through
        // fail(why).
        LineReader r{w, why};
        const std::string& k = w[0];
        if (k == "build") {
            if (!r.count(2)) return fail(why);
            out.build = w[1];
        } else if (k == "save") {
            if (!r.count(4)) return fail(why);
            if (w[1] == "int") {
                int v = 0;
                if (!r.whole(3, v, INT32_MIN, INT32_MAX)) return fail(why);
                // The type of v decides which kind of value is stored, and with it whether replay
                // calls setInt or setFloat.
                out.save.emplace_back(w[2], v);
            } else if (w[1] == "float") {
                float v = 0;
                if (!r.real(3, v)) return fail(why);
                out.save.emplace_back(w[2], v);
            } else {
                return fail("a saved key is int or float, not '" + w[1] + "'");
            }
        } else if (k == "start") {
            RecordedStart s;
            if (w.size() == 2 && w[1] == "launch") {
                s.launch = true;
            } else if (w.size() == 3 && w[1] == "level") {
                s.launch = false;
                if (!r.whole(2, s.level, 0, 24)) return fail(why);
            } else {
                return fail("'start' takes 'launch' or 'level N'");
            }
            out.lines.emplace_back(s);
        } else if (k == "screen") {
            RecordedScreen s;
            if (!r.count(3) || !r.real(1, s.width) || !r.real(2, s.height)) return fail(why);
            if (s.width < 1 || s.height < 1)
                return fail("a screen is at least 1 pixel wide and high");
            out.lines.emplace_back(s);
        } else if (k == "frame") {
            RecordedFrame f;
            if (!r.count(3) || !r.real(1, f.seconds) || !r.digest(2, f.digest)) return fail(why);
            if (f.seconds < 0) return fail("a frame's seconds are 0 or more");
            out.lines.emplace_back(f);
            ++frames;
        } else if (k == "end") {
            int n = 0;
            if (!r.count(3) || !r.whole(1, n, 0, INT32_MAX) || !r.digest(2, out.finalDigest))
                return fail(why);
            // The writer's count is compared with the frame lines found, so a frame line lost from
            // the middle is noticed before anything is played.
            if (n != frames)
                return fail("the end line counts " + std::to_string(n) +
                            " frames, the file holds " + std::to_string(frames));
            ended = true;
        } else {
            // A word that is none of the above must be an input; parseInput reports it if it is
            // unknown.
            rc::InputEvent e;
            if (!parseInput(r, e)) return fail(why);
            out.lines.emplace_back(e);
        }
    }
    if (number == 0) return error = path + ": the recording is empty", false;
    if (!ended) {
        ++number;
        return fail("the recording ends without its end line (cut short?)");
    }
    out.frames = frames;
    return true;
}

namespace {

// Gives one recorded input to the game the way it first arrived.
bool give(Session& session, rc::InputMapper& input, const rc::InputEvent& e, std::string& error) {
    using K = rc::InputEvent::Kind;
    rc::Engine& engine = session.engine();
    auto& ui = engine.system<rc::UiSystem>();
    switch (e.kind) {
        case K::Action:
            input.setAction(engine, static_cast<rc::Action>(e.action), e.down);
            return true;
        case K::Analog:
            input.setAnalog(e.value.x, e.value.y, e.value.z);
            return true;
        case K::Back:
            input.back(engine);
            return true;
        case K::PointerDown:
            input.pointerDown(engine, e.at, e.pointer, e.adClose);
            return true;
        case K::PointerMove:
            input.pointerMove(engine, e.at, e.pointer);
            return true;
        case K::PointerUp:
            input.pointerUp(engine, e.at, e.pointer);
            return true;
        case K::Scroll:
            input.scroll(engine, e.at, e.value.x);
            return true;
        case K::TouchDown:
            // Touch events go straight to the UI system, while the pointer kinds above pass
            // through the input mapper, so the two must not be merged.
            ui.pointerDown(e.at, e.pointer);
            return true;
        case K::TouchUp:
            ui.pointerUp(e.at, e.pointer);
            return true;
        case K::Stick:
        case K::StickRelease: {
            // The stick is looked up by its path at each event, because the file can't hold a
            // pointer and the scene may have changed since the last one. A path that leads nowhere
            // and an object without a Joystick both end as an error.
            PathResult r = resolveObjectPath(engine, e.path);
            rc::Joystick* j = r.object ? r.object->getComponent<rc::Joystick>() : nullptr;
            if (!j)
                return error = "no stick at " + e.path + (r.error.empty() ? "" : ": " + r.error),
                       false;
            if (e.kind == K::Stick)
                j->setAxes(e.value.x, e.value.y);
            else
                j->release();
            return true;
        }
    }
    return true;
}

}  // namespace

ReplayResult replay(Session& session, rc::InputMapper& input, const Recording& recording,
                    const std::string& file, const ReplayHooks& hooks) {
    ReplayResult result;
    // The settings go in before any start line is handled, so that the launch or level finds them.
    // Keys missing from the recording keep the session's own values and still count in the final
    // digest, so the session should begin with an empty store.
    for (const auto& [key, value] : recording.save) {
        if (const int* i = std::get_if<int>(&value))
            session.store().setInt(key, *i);
        else
            session.store().setFloat(key, std::get<float>(value));
    }
    rc::Engine& engine = session.engine();
    std::string lastScene;
    const void* lastRoot = nullptr;
    auto fail = [&](const std::string& what) {
        result.error = file + ": frame " + std::to_string(result.frames) + ": " + what;
        return result;
    };
    for (const RecordedLine& line : recording.lines) {
        if (const auto* s = std::get_if<RecordedStart>(&line)) {
            std::string error;
            const bool ok = s->launch ? session.launch(error) : session.startLevel(s->level, error);
            if (!ok) return fail(error);
        } else if (const auto* screen = std::get_if<RecordedScreen>(&line)) {
            engine.system<rc::UiSystem>().setScreenSize({screen->width, screen->height});
        } else if (const auto* e = std::get_if<rc::InputEvent>(&line)) {
            std::string error;
            if (!give(session, input, *e, error)) return fail(error);
        } else if (const auto* f = std::get_if<RecordedFrame>(&line)) {
            if (hooks.frame) {
                // The hook replaces the whole frame: held inputs, engine frame and scene change
                // are then its task, and afterwards the session must be in the state to compare.
                hooks.frame(f->seconds);
            } else {
                // As the window runs a frame: held inputs, the engine frame, a scene change.
                input.beforeFrame(engine);
                session.frame(f->seconds);
                // The address of the first root is compared along with the name, so a scene loaded
                // again under the same name can also be noticed. Without any roots it is null.
                const void* root = engine.roots().empty() ? nullptr : engine.roots().front().get();
                if (session.sceneName() != lastScene || root != lastRoot) {
                    lastScene = session.sceneName();
                    lastRoot = root;
                    input.sceneChanged();
                }
            }
            const uint64_t now = stateDigest(session, false);
            // Stops at the first difference, since later frames would build on it. result.frames
            // counts the frames that matched, so a difference in the third frame is reported as
            // frame 2.
            if (now != f->digest)
                return fail("the game's state parts from the recording here (digest " + hex(now) +
                            ", recorded " + hex(f->digest) + ")");
            ++result.frames;
        }
    }
    // Includes the saved settings, which the frame digests leave out, so a wrong value in the
    // store is found even if it never showed in the scene.
    result.digest = stateDigest(session, true);
    if (result.digest != recording.finalDigest)
        return fail("the end state (saved settings included) differs: digest " +
                    hex(result.digest) + ", recorded " + hex(recording.finalDigest));
    result.ok = true;
    return result;
}

// Returns 0 when the play matches, 1 when it parts from the recording or can't be carried on, and
// 2 when the file can't be read.
int runReplayCommand(const std::string& file) {
    Recording recording;
    std::string error;
    if (!readRecording(file, recording, error)) {
        std::cerr << "roadcrew: " << error << "\n";
        return 2;
    }
    // Another build is only mentioned, not refused: the digests decide whether the play still
    // matches.
    if (recording.build != buildName())
        std::cout << "replay: recorded by " << recording.build << "; this is " << buildName()
                  << " (a different build may part from it)\n";
    Session session(":memory:", buildScenes(), Physics::Simulated);
    rc::InputMapper input;
    const ReplayResult r = replay(session, input, recording, file);
    if (!r.ok) {
        std::cout << "replay: FAILED: " << r.error << "\n";
        return 1;
    }
    std::cout << "replay: " << r.frames << " frames, scene " << session.sceneName() << ", digest "
              << hex(r.digest) << " (as recorded)\n";
    return 0;
}

}  // namespace app
