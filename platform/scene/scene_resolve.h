#pragma once
// Reference resolution and the checks that need the whole scene: anchors (unique per
// scope), paths, component picks, binding methods and arguments, and reference fields that
// must be wired. Runs on the flattened SceneDesc, on any thread.

#include "platform/core/reflection.h"
#include "platform/scene/scene_desc.h"
#include "platform/scene/scene_error.h"

namespace rc {

/// Resolves every RefDesc and BindingDesc of `scene` in place; faults go to `errors`.
void resolveSceneReferences(SceneDesc& scene, const Registry& registry, SceneErrors& errors);

}  // namespace rc
