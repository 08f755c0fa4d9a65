#pragma once
// A row of look-only copies of one primitive, for the dressing at the edge of the site:
// trees, fence posts, kerbs, barriers. One component draws the whole row, so a long line of
// trees costs one scene object with no update. The copies have no colliders and no scripts.
//
// Copies stand every `spacing` metres on the line from `from` to `to` (the object's local
// space), each nudged by a repeatable wobble so a row does not look ruled. A spacing of 0
// makes one piece stretched along the whole line instead (a kerb, a rail): its length
// replaces size.z.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/visual/mesh_renderer.h"

namespace rc {

class SceneryRow : public Behaviour<SceneryRow> {
public:
    static constexpr const char* kTypeName = "SceneryRow";
    static void describe(TypeBuilder<SceneryRow>& t);

    std::string mesh = "box";  ///< box, cylinder, sphere, plane, capsule
    Vec3 size{1, 1, 1};        ///< metres of each copy, before its wobble in scale
    std::string material;      ///< name of the look, as MeshRenderer.material
    Color color;               ///< tint of the material
    Vec3 from{0, 0, 0};        ///< metres, local: where the row starts
    Vec3 to{0, 0, 10};         ///< metres, local: where the row ends
    float spacing = 5;         ///< metres between copies; 0: one piece from `from` to `to`
    Vec3 lift{0, 0, 0};        ///< metres from the copy's foot to its middle, scaled with it
    float jitter = 0;          ///< metres a copy may stray from its place, 0..spacing/2
    float sizeJitter = 0;      ///< fraction a copy's scale may differ, 0..0.5
    int seed = 1;              ///< the wobble's seed; rows sharing it wobble alike

    MeshKind meshKind() const { return parseMeshKind(mesh); }

    /// The copies' matrices in the object's local space (mesh size included); the same
    /// fields give the same copies.
    std::vector<Mat4> placements() const;
};

}  // namespace rc
