#pragma once
// Builds a checked SceneDesc into the engine, on the main thread.

#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/scene_desc.h"

namespace rc {

/// Creates every object dormant, adds the components, sets every field and reference, and
/// only then wakes each root, so awake and onEnable already see a fully wired scene.
/// Returns the new roots in file order. `scene` must have parsed without errors.
std::vector<Object*> instantiateScene(Engine& engine, const SceneDesc& scene);

}  // namespace rc
