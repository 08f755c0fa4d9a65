#pragma once
// The command line of the roadcrew executable.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    enum class Mode {
        Window,
        Headless,
        ListComponents,
        Help,
        Version,
        Scenario,
        Autopilot,
        Replay
    };
    Mode mode = Mode::Window;
    std::optional<std::string> savePath;    ///< --save PATH
    std::optional<int> level;               ///< --level N: straight into GamePlay at level N
    std::optional<long> frames;             ///< --frames N: stop after N frames
    std::optional<double> seconds;          ///< --seconds S: stop after S scaled seconds
    std::vector<std::string> files;         ///< scenario files
    bool window = false;                    ///< autopilot --window: play in the game window
    bool campaign = false;                  ///< autopilot --campaign: all missions in order
    std::optional<int> from;                ///< autopilot --campaign --from N: start at mission N
    std::optional<long> random;             ///< autopilot --random SEED: random presses, no plan
    std::optional<int> width;               ///< --width PX: window width (client)
    std::optional<int> height;              ///< --height PX: window height (client)
    std::optional<std::string> screenshot;  ///< --screenshot FILE: PNG of the last frame
    std::optional<std::string> record;      ///< --record FILE: record the play in the window
    std::string replayFile;                 ///< replay FILE
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the line was understood
};

/// Parses argv; a wrong argument gives an error naming it.
ParseResult parseOptions(const std::vector<std::string>& args);

/// The --help text.
std::string helpText();

}  // namespace app
