/*
 * Adds the visual component classes to the caller's registry in a fixed order; another class needs
 * both its header included here and an add call below.
 */
#include "platform/visual/visual_components.h"

#include "platform/visual/camera.h"
#include "platform/visual/dug_heap.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/scenery_row.h"
#include "platform/visual/visual_hinge.h"

namespace rc {

void registerVisualComponents(Registry& registry) {
    registry.add<MeshRenderer>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<SceneryRow>();
    registry.add<VisualHinge>();
    registry.add<DugHeap>();
}

}  // namespace rc
