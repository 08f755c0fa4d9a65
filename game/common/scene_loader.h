#pragma once
// The loading screen's routine, shared by the level controller and mission selection.
//
//   startRoutine(game::LoadSceneBehindBar(engine(), "GamePlay", loadingBar));
//
// It waits one frame, starts an asynchronous load of the named scene with activation held
// back, and then, once a frame until the load is done, adds the load's progress to the
// bar's fill amount (the bar clamps to 0..1, so it fills well ahead of the load) and lets
// the scene activate once the progress stands at 0.9. The routine belongs to the component
// that started it and ends with the old scene.

#include <string>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/image.h"

namespace game {

/// Loads `sceneName` behind `bar` (which may be empty: the load still runs). An engine
/// without a scene manager, or a name the build does not know, ends the routine at once.
rc::Routine LoadSceneBehindBar(rc::Engine& engine, std::string sceneName, rc::Ref<rc::Image> bar);

/// One frame of the loader: adds `progress` to the bar's fill (clamped by the bar) and
/// says whether the scene may now activate (the load stands at 0.9, held back).
bool LoaderFrame(float progress, rc::Image* bar);

/// Starts loading the scene at `buildIndex` with activation allowed, waits one frame, ends.
rc::Routine LoadSceneByIndex(rc::Engine& engine, int buildIndex);

}  // namespace game
