#pragma once
// Runs scenario files against the headless game (see docs/scenarios.md).

#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_script.h"
#include "app/session.h"

namespace app {

struct ScenarioTally {
    int passed = 0;
    int failed = 0;
};

/// Runs one script; failures go to `out` as "file:line: what was expected, what was found".
/// `savePath` is the save the script starts with (kept between scripts by `keep save`).
ScenarioTally runScenario(const ScenarioScript& script, const std::string& savePath,
                          std::ostream& out,
                          const std::vector<rc::SceneEntry>& scenes = buildScenes());

/// `roadcrew scenario FILE...`: runs each file from a fresh process state and a fresh
/// temporary save, prints the failures and "N passed, N failed"; returns the exit status.
int runScenarioFiles(const std::vector<std::string>& files, std::ostream& out,
                     const std::vector<rc::SceneEntry>& scenes = buildScenes());

}  // namespace app
