/*
 * Turns the words of the command line into an Options value in one pass from left to right, then
 * checks which settings go together. The subcommands scenario, replay and autopilot count only as
 * the first word, and they set the mode that decides whether later flags such as --window or
 * --campaign are known at all. The first problem ends the parse with a message. Combinations wait
 * until the loop is over, because flags may come in either order and a later one can still change
 * the mode.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    // The number must fill the whole text: for "12x" from_chars stops at the x, ptr is not end,
    // and the result is false although out already holds 12. Empty text, a leading space, a plus
    // sign and a value too large for T fail too.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string helpText() {
    // The raw string is printed as it stands, line breaks and spaces included. Its ranges and
    // defaults are plain text, so the 0..24 here and the checks in parseOptions have to be changed
    // together, as do the 120 seconds and kDefaultSeconds in the random play.
    return R"(roadcrew — drive and work road-construction vehicles through 25 missions

Usage:
  roadcrew [options]                 open the game window on the splash screen
  roadcrew --headless [options]      run the game without a window or sound device
  roadcrew scenario FILE...          run scenario files, print results, exit 1 on a failure
  roadcrew autopilot --level N [--window]
                                     play mission N through a player's inputs by its plan
                                     (assets/autopilot/); exit 0 when it succeeds
  roadcrew autopilot --level N --random SEED [--seconds S]
                                     press random on-screen buttons for S game seconds
                                     (default 120) from mission N, for soak runs
  roadcrew autopilot --campaign [--from N] [--window]
                                     play the whole game from a fresh save (or from level
                                     index N, the N before it unlocked), a line per mission;
                                     exit 0 when all 25 are won
  roadcrew --record FILE [options]   play in the window and record the play to FILE
  roadcrew replay FILE [--window]    replay a recording headless (or in the window) and
                                     check it reaches the recorded state, frame by frame
  roadcrew --list-components         list every component with its fields and methods
  roadcrew --help | --version

Options:
  --headless         no window, no audio device
  --level N          start straight in the GamePlay scene at level index N (0..24)
  --frames N         stop after N frames
  --seconds S        stop after S scaled seconds of game time
  --width PX         window width in pixels (default 1280)
  --height PX        window height in pixels (default 720)
  --screenshot FILE  write the window's last frame as a PNG (with --frames N: frame N)
  --save PATH        the save database (default: $ROADCREW_SAVE, else
                     $XDG_DATA_HOME/roadcrew/save.db)
)";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r, so the caller also gets the options read before the problem. They are
    // incomplete then, and error has to be looked at first.
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Hands out the next word and moves i onto it, so that the loop's own ++i steps past the
        // value. It takes the word whatever it looks like: in "--level --frames 5" the value of
        // --level is "--frames", which then fails as a number. Null means the line ended after the
        // option.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)what;
            return &args[++i];
        };
        // The mode flags don't end the parse: a wrong word after --help is still an error, and of
        // --help and --version the later one wins.
        if (a == "--help" || a == "-h") {
            o.mode = Options::Mode::Help;
        } else if (a == "--version") {
            o.mode = Options::Mode::Version;
        } else if (a == "--list-components") {
            o.mode = Options::Mode::ListComponents;
        } else if (a == "--headless") {
            // Only the default mode gives way, so "--list-components --headless" still lists the
            // components and a subcommand keeps its mode.
            if (o.mode == Options::Mode::Window) o.mode = Options::Mode::Headless;
        } else if (a == "scenario" && i == 0) {
            o.mode = Options::Mode::Scenario;
            // Takes words up to the first that starts with "--". A file named after an option is
            // not picked up: in "scenario a --frames 5 b" the b ends as an unknown argument.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.files.push_back(args[++i]);
            if (o.files.empty()) return fail("scenario: give at least one scenario file");
        } else if (a == "replay" && i == 0) {
            o.mode = Options::Mode::Replay;
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return fail("replay: give the recording to replay");
            o.replayFile = args[++i];
        } else if (a == "--window" && o.mode == Options::Mode::Replay) {
            o.window = true;
        } else if (a == "--record") {
            const std::string* v = value("--record");
            if (!v || v->empty() || v->rfind("--", 0) == 0)
                return fail("--record needs the file to record to");
            o.record = *v;
        } else if (a == "autopilot" && i == 0) {
            o.mode = Options::Mode::Autopilot;
        } else if (a == "--window" && o.mode == Options::Mode::Autopilot) {
            o.window = true;
        } else if (a == "--campaign" && o.mode == Options::Mode::Autopilot) {
            o.campaign = true;
        } else if (a == "--from" && o.mode == Options::Mode::Autopilot) {
            const std::string* v = value("--from");
            int n = 0;
            // The same bounds as --level; the last valid index, 24, belongs to the 25th mission.
            if (!v || !parseNumber(*v, n) || n < 0 || n > 24)
                return fail("--from needs a level index, 0 to 24");
            o.from = n;
        } else if (a == "--random" && o.mode == Options::Mode::Autopilot) {
            const std::string* v = value("--random");
            long n = 0;
            if (!v || !parseNumber(*v, n) || n < 0)
                return fail("--random needs a seed, a whole number 0 or more");
            o.random = n;
        } else if (a == "--level") {
            const std::string* v = value("--level");
            int n = 0;
            // Two messages, so that a value that is no number is told apart from one out of range:
            // "--level x" gets the first, "--level 25" the second, which quotes the value.
            if (!v || !parseNumber(*v, n)) return fail("--level needs a level index, 0 to 24");
            if (n < 0 || n > 24) return fail("--level " + *v + ": the level index must be 0 to 24");
            o.level = n;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            long n = 0;
            if (!v || !parseNumber(*v, n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            o.frames = n;
        } else if (a == "--seconds") {
            const std::string* v = value("--seconds");
            double s = 0;
            // from_chars also reads "inf" and "nan" as doubles, so the number has to be checked
            // for being finite. Zero is accepted.
            if (!v || !parseNumber(*v, s) || !std::isfinite(s) || !(s >= 0))
                return fail("--seconds needs a finite number of seconds, 0 or more");
            o.seconds = s;
        } else if (a == "--width" || a == "--height") {
            // The reference a was bound before value() moved i, so it still names the option and
            // not its value, both in the message and in the choice between width and height below.
            const std::string* v = value(a.c_str());
            int n = 0;
            if (!v || !parseNumber(*v, n) || n < 64 || n > 16384)
                return fail(a + " needs a size in pixels, 64 to 16384");
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v || v->empty() || v->rfind("--", 0) == 0)
                return fail("--screenshot needs a PNG file path");
            o.screenshot = *v;
        } else if (a == "--save") {
            const std::string* v = value("--save");
            if (!v || v->empty()) return fail("--save needs a file path");
            o.savePath = *v;
        } else {
            return fail("unknown argument '" + a + "' (see roadcrew --help)");
        }
    }
    // Checked after the loop, so "--record f --headless" and "--headless --record f" fail alike.
    // Replay mode is refused here as well, even with --window.
    if (o.record && o.mode != Options::Mode::Window &&
        !(o.mode == Options::Mode::Autopilot && o.window))
        return fail("--record records a play in the window (or autopilot --window)");
    // Only a window has frames to write; without one the picture would silently not appear.
    if (o.screenshot &&
        (o.mode == Options::Mode::Headless || (o.mode == Options::Mode::Autopilot && !o.window)))
        return fail(o.mode == Options::Mode::Headless
                        ? "--screenshot needs the window; it does not go with --headless"
                        : "--screenshot needs the window; add --window");
    if (o.mode == Options::Mode::Autopilot && o.campaign && o.level)
        return fail("autopilot takes --level N or --campaign, not both");
    // The mode is tested again because a later flag may have replaced it: "autopilot --from 3
    // --help" sets from, ends in Help mode and shows the help instead of failing here.
    if (o.mode == Options::Mode::Autopilot && o.from && !o.campaign)
        return fail("--from goes with --campaign");
    if (o.mode == Options::Mode::Autopilot && o.random && (o.campaign || o.window))
        return fail("--random plays headless from --level N (not with --campaign or --window)");
    // A seed is enough without a level: runRandomPlay then begins with the normal launch instead
    // of a mission.
    if (o.mode == Options::Mode::Autopilot && !o.level && !o.campaign && !o.random)
        return fail("autopilot needs --level N, the mission to play (or --campaign)");
    return r;
}

}  // namespace app
