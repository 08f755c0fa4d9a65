/*
 * Starts a session on either the chosen level or the normal launch, then drives its frame loop to
 * a stop rule while a report prints what changes.
 */
#include "app/headless.h"

#include <iostream>

#include "app/headless_report.h"
#include "app/run_loop.h"
#include "app/session.h"
#include "platform/store/settings_store.h"

namespace app {

namespace {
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
    // This look before the first frame makes the texts already on screen the baseline that later
    // looks compare with.
    report.observe(session.engine(), session.sceneName());
    rc::Engine& engine = session.engine();
    StopRules rules;
    rules.quit = true;
    rules.frames = options.frames;
    // With --frames alone no time limit is set; with --seconds as well, both limits go to the
    // loop.
    if (options.seconds || !options.frames)
        rules.gameSeconds = options.seconds.value_or(kDefaultSeconds);
    RunLoop loop(session);
    const Stop stop = loop.run(rules, {}, [&] { report.observe(engine, session.sceneName()); });
    if (stop == Stop::Quit) std::cout << "quit\n";
    std::cout << "stopped after " << loop.frames() << " frames, " << engine.time().timePrecise()
              << " game seconds\n";
    return 0;
}

}  // namespace app
