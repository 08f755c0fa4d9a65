#include "platform/physics/mesh_collider.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/core/object.h"

namespace rc {

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.field("mesh", &MeshCollider::mesh)
        .field("size", &MeshCollider::size)
        .field("convex", &MeshCollider::convex);
}

void MeshCollider::awake() {
    Collider::awake();
    static constexpr std::array<std::string_view, 5> kKnown = {"box", "cylinder", "sphere", "plane",
                                                               "capsule"};
    for (std::string_view k : kKnown)
        if (mesh == k) return;
    std::fprintf(stderr,
                 "roadcrew: MeshCollider on '%s': unknown mesh \"%s\" (box, cylinder, sphere, "
                 "plane or capsule); using box\n",
                 object().path().c_str(), mesh.c_str());
    mesh = "box";
}

}  // namespace rc
