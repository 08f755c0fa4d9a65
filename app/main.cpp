// roadcrew: the windowed client, the headless runner and the developer tools.
//
// Built twice: `roadcrew` without the client, which hands whatever opens a window to
// `roadcrew-window` beside it, and `roadcrew-window` with the client built in.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/random_play.h"
#include "app/recording.h"
#include "app/registry.h"
#include "app/scenario_runner.h"
#ifdef ROADCREW_HAS_CLIENT
#include "app/autopilot_window.h"
#include "app/client/window.h"
#include "app/replay_window.h"
#endif

#include <iostream>

namespace {

/// Runs the window's program beside this one in this process's place, with the same
/// arguments; returns only when there is none to run.
void runWindowProgram([[maybe_unused]] char** argv) {
#ifdef ROADCREW_WINDOW_PROGRAM
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const std::string program = (self.parent_path() / ROADCREW_WINDOW_PROGRAM).string();
    std::fflush(stdout);
    execv(program.c_str(), argv);
    std::fprintf(stderr, "roadcrew: cannot start %s\n", program.c_str());
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // The heap keeps what it was given: a scene's large tables (the compiled scene read
    // back, Bullet's arrays) would otherwise be mapped fresh and handed back on every load,
    // and each page of them faulted in anew. A run of the game never shrinks much anyway.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "roadcrew: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    switch (o.mode) {
        case app::Options::Mode::Help:
            std::fputs(app::helpText().c_str(), stdout);
            return 0;
        case app::Options::Mode::Version:
            std::printf("roadcrew %s\n", ROADCREW_VERSION);
            return 0;
        case app::Options::Mode::ListComponents:
            std::fputs(app::listComponents(app::componentRegistry()).c_str(), stdout);
            return 0;
        case app::Options::Mode::Scenario:
            return app::runScenarioFiles(o.files, std::cout);
        case app::Options::Mode::Autopilot:
            if (o.random) return app::runRandomPlay(o, std::cout);
#ifdef ROADCREW_HAS_CLIENT
            if (o.window) return app::runAutopilotInWindow(o);
#endif
            if (o.window) runWindowProgram(argv);
            if (o.window)
                std::printf("roadcrew: the windowed client is not built; playing headless.\n");
            return app::runAutopilotCommand(o);
        case app::Options::Mode::Window:
#ifdef ROADCREW_HAS_CLIENT
            return app::runWindow(o);
#else
            runWindowProgram(argv);
            std::printf("roadcrew: the windowed client is not built yet; running headless.\n");
            return app::runHeadless(o);
#endif
        case app::Options::Mode::Headless:
            return app::runHeadless(o);
        case app::Options::Mode::Replay:
#ifdef ROADCREW_HAS_CLIENT
            if (o.window) return app::runReplayInWindow(o);
#endif
            if (o.window) runWindowProgram(argv);
            return app::runReplayCommand(o.replayFile);
    }
    return 0;
}
