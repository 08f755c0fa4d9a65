#pragma once
// The game's frame loop, the one every way of running the game goes through: the headless
// run, random play, the autopilot (headless and in the window) and the window. It keeps
// the frame of a fixed run, counts the frames it ran and decides when a run ends.
//
// Fixed runs (headless, random play, the autopilot, a counted window run) step 1/60 s
// frames, so a run takes the same frames on every machine. A player's window paces its
// frames by the real clock instead, each capped as the engine caps a frame (Time).

#include <functional>
#include <optional>

namespace app {

class Session;

/// The frame of a fixed run: 60 frames a game second.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

/// The seconds a real-time frame that measured `measured` passes on: at least a tenth of
/// a millisecond, at most the engine's cap on a frame, so a long stall is not made up.
double realFrameSeconds(double measured);

/// What ends a run. A rule left empty never does; the first that holds ends it.
struct StopRules {
    std::function<bool()> until;  ///< a condition on the scene or the verdict
    bool quit = false;            ///< the game asked to quit (a press on quit)
    std::optional<long> frames;   ///< this many frames of the run
    /// The game clock reached this many seconds; while the game is paused (time scale 0),
    /// the real clock did, so a run that ends on a dialog still ends.
    std::optional<double> gameSeconds;
    /// This many seconds of fixed frames of the run (the autopilot's waiting limit).
    std::optional<double> simulatedSeconds;
};

/// Why a run ended (Running: it has not).
enum class Stop { Running, Condition, Quit, Frames, GameSeconds, SimulatedSeconds };

class RunLoop {
public:
    using Frame = std::function<void(double seconds)>;

    /// Runs the frames of `session`, or through `frame` when given (the window, which also
    /// draws, or the autopilot, which passes its stick on first).
    explicit RunLoop(Session& session, Frame frame = {});

    /// Runs fixed frames until a rule holds and says which. Before each frame the rules
    /// are checked, then `beforeFrame` runs; `afterFrame` runs after each one.
    Stop run(const StopRules& rules, const std::function<void()>& beforeFrame = {},
             const std::function<void()>& afterFrame = {});
    /// One frame of `seconds`.
    void frame(double seconds = kFrameSeconds);

    /// The rule that holds now for a run that began at frame `since`, or Stop::Running.
    Stop check(const StopRules& rules, long since = 0) const;
    /// Whether one more frame of `seconds` would end that run by its frames or its game
    /// seconds (the window draws its screenshot on that frame).
    bool endsAfter(const StopRules& rules, double seconds, long since = 0) const;

    /// Frames run so far.
    long frames() const { return frames_; }
    /// Their seconds, counted as fixed frames.
    double simulatedSeconds() const { return static_cast<double>(frames_) * kFrameSeconds; }
    /// The whole fixed frames nearest to `seconds`.
    static long framesIn(double seconds);

    /// The frames run on `session` from now on (random play starts the program again).
    void setSession(Session& session) { session_ = &session; }

private:
    Session* session_;
    Frame frame_;
    long frames_ = 0;
};

}  // namespace app
