/*
 * Publishes the collider's three shape fields through setters that call changed() only when a
 * value really differs. A mesh name is accepted as given when set; awake() checks it and falls
 * back to the box.
 */
#include "platform/physics/mesh_collider.h"

#include <fmt/format.h>
#include <array>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.field("mesh", &MeshCollider::mesh, &MeshCollider::setMesh)
        .field("size", &MeshCollider::size, &MeshCollider::setSize)
        .field("convex", &MeshCollider::convex, &MeshCollider::setConvex);
}

void MeshCollider::setMesh(std::string mesh) {
    if (mesh == mesh_) return;
    mesh_ = std::move(mesh);
    changed();
}

void MeshCollider::setSize(Vec3 size) {
    if (size == size_) return;
    size_ = size;
    changed();
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    changed();
}

void MeshCollider::awake() {
    Collider::awake();
    static constexpr std::array<std::string_view, 5> kKnown = {"box", "cylinder", "sphere", "plane",
                                                               "capsule"};
    // The comparison is exact, so "Box" or an empty name counts as unknown.
    for (std::string_view k : kKnown)
        if (mesh_ == k) return;
    log(LogLevel::Warning, fmt::format("MeshCollider on '{}'", object().path()),
        fmt::format("unknown mesh \"{}\" (box, cylinder, sphere, plane or capsule); using box",
                    mesh_));
    // Comes after the warning, which still needs the rejected name; using the setter makes
    // changed() run too.
    setMesh("box");
}

}  // namespace rc
