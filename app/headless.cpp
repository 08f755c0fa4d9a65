#include "app/headless.h"

#include <iostream>

#include "app/headless_report.h"
#include "app/session.h"
#include "platform/services/quit_request.h"
#include "platform/store/settings_store.h"

namespace app {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// Without --frames or --seconds the run stops after this many game seconds.
constexpr double kDefaultSeconds = 10.0;
}  // namespace

int runHeadless(const Options& options) {
    Session session(rc::SettingsStore::resolveSavePath(options.savePath), buildScenes(),
                    Physics::Simulated);
    std::string error;
    const bool started =
        options.level ? session.startLevel(*options.level, error) : session.launch(error);
    if (!started) {
        std::cerr << "roadcrew: " << error << "\n";
        return 1;
    }
    HeadlessReport report(std::cout);
    report.observe(session.engine(), session.sceneName());
    const double seconds = options.seconds  ? *options.seconds
                           : options.frames ? 1e300
                                            : kDefaultSeconds;
    long frame = 0;
    rc::Engine& engine = session.engine();
    while (engine.time().timePrecise() < seconds - 1e-9) {
        if (options.frames && frame >= *options.frames) break;
        // A paused game (time scale 0) still ends after the same number of real frames.
        if (engine.time().timeScale() == 0 && engine.time().unscaledTimePrecise() >= seconds) break;
        session.frame(kFrameSeconds);
        ++frame;
        report.observe(engine, session.sceneName());
        if (engine.system<rc::QuitRequest>().requested()) {
            std::cout << "quit\n";
            break;
        }
    }
    std::cout << "stopped after " << frame << " frames, " << engine.time().timePrecise()
              << " game seconds\n";
    return 0;
}

}  // namespace app
