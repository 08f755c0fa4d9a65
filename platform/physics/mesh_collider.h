#pragma once
// A collider shaped like a mesh. The game's meshes are the renderer's primitives, so the
// shape is named the same way ("box", "cylinder", "sphere", "plane", "capsule").

#include <string>

#include "platform/physics/collider.h"

namespace rc {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void describe(TypeBuilder<MeshCollider>& t);

    std::string mesh = "box";  ///< primitive name, as MeshRenderer::mesh
    Vec3 size{1, 1, 1};        ///< metres, before the object's scale
    bool convex = false;       ///< treated as its convex hull (needed for a moving body)

    /// Reports a mesh name no primitive has (and a bad layer) with the object's path.
    void awake() override;
};

}  // namespace rc
