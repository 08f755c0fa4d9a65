#pragma once
// The primitive meshes the renderer draws, built by our own code: box, cylinder, sphere,
// plane and capsule, each spanning 1 m on every axis it has (a MeshRenderer's `size` then
// scales it to metres). The plane lies in x–z facing +y. Built on the CPU so tests can
// check them without a GL context.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/visual/mesh_renderer.h"

namespace rc::render {

struct MeshVertex {
    Vec3 position;  ///< metres, centred on the origin
    Vec3 normal;    ///< unit length, outward
    Vec2 uv;        ///< texture units; boxes and planes repeat per metre of size in the shader
    /// A model part's own colour (alpha 1), or a shade of the renderer's colour (alpha 0:
    /// rgb scales it; the primitives keep white, the renderer's colour as it is).
    Vec4 color{1, 1, 1, 0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  ///< triangles
};

/// Turns every triangle to wind counter-clockwise about its vertices' normals, as seen from
/// where they point when computed in a frame where x × y = z, so that one culling rule keeps
/// the faces turned to the eye. The meshes built here come so already.
void orientFaces(MeshData& m);

/// The unit mesh of a kind; Unknown gives an empty mesh.
MeshData buildMesh(MeshKind kind);

/// How finely a round primitive is drawn: its full mesh near, fewer triangles as it shrinks
/// on screen.
enum class MeshDetail { Near, Far, Distant };

/// The unit mesh of a kind at a detail: round kinds (sphere, capsule, cylinder) with fewer
/// triangles Far and fewer again Distant, the same size; the other kinds as buildMesh(kind).
MeshData buildMesh(MeshKind kind, MeshDetail detail);

/// The detail for a primitive `reach` metres from its middle to its farthest edge, seen from
/// `distance` metres.
MeshDetail meshDetailAt(float reach, float distance);

}  // namespace rc::render
