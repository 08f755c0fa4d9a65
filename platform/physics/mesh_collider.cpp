#include "platform/physics/mesh_collider.h"

#include <fmt/format.h>
#include <array>
#include <string_view>

#include "platform/core/log.h"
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
    log(LogLevel::Warning, fmt::format("MeshCollider on '{}'", object().path()),
        fmt::format("unknown mesh \"{}\" (box, cylinder, sphere, plane or capsule); using box",
                    mesh));
    mesh = "box";
}

}  // namespace rc
