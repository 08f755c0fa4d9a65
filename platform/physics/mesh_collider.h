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

    /// Primitive name, as MeshRenderer::mesh.
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string mesh);
    /// Metres, before the object's scale.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    /// Treated as its convex hull (needed for a moving body).
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    /// Reports a mesh name no primitive has (and a bad layer) with the object's path.
    void awake() override;

private:
    std::string mesh_ = "box";
    Vec3 size_{1, 1, 1};
    bool convex_ = false;
};

}  // namespace rc
