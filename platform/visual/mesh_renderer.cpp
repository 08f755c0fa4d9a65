/*
 * Maps mesh names to kinds, publishes the renderer's fields and looks up texture offsets. The main
 * texture's offset lives in the published textureOffset, while other names go to a private list
 * that describe() does not publish. The awake check only logs, so an undrawable mesh keeps its
 * values.
 */
#include "platform/visual/mesh_renderer.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

MeshKind parseMeshKind(std::string_view name) {
    if (name == "box") return MeshKind::Box;
    if (name == "cylinder") return MeshKind::Cylinder;
    if (name == "sphere") return MeshKind::Sphere;
    if (name == "plane") return MeshKind::Plane;
    if (name == "capsule") return MeshKind::Capsule;
    if (name == "model") return MeshKind::Model;
    // The match is exact and case-sensitive: "Box" or an empty name ends here.
    return MeshKind::Unknown;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("size", &MeshRenderer::size)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("textureOffset", &MeshRenderer::textureOffset)
        .method("SetMaterial", &MeshRenderer::SetMaterial);
}

void MeshRenderer::awake() {
    if (meshKind() == MeshKind::Unknown) {
        log(LogLevel::Warning, object().path(),
            fmt::format("MeshRenderer.mesh \"{}\" is not box, cylinder, sphere, plane, capsule or "
                        "model; it is not drawn",
                        mesh));
    } else if (meshKind() == MeshKind::Model && model.empty()) {
        log(LogLevel::Warning, object().path(),
            "MeshRenderer.mesh is \"model\" but names no model; it is not drawn");
    }
}

void MeshRenderer::setTextureOffset(std::string_view textureName, Vec2 offset) {
    if (textureName.empty() || textureName == kMainTexture) {
        // Both "" and "_MainTex" land here, and z is reset: (0.25, 0.5) is stored as {0.25, 0.5,
        // 0}.
        textureOffset = {offset.x, offset.y, 0};
        return;
    }
    // Overwriting a match keeps one entry per name; the getter returns the first match, so a
    // duplicate appended later would never be read.
    for (auto& [name, value] : otherOffsets_) {
        if (name == textureName) {
            value = offset;
            return;
        }
    }
    otherOffsets_.emplace_back(std::string(textureName), offset);
}

Vec2 MeshRenderer::getTextureOffset(std::string_view textureName) const {
    if (textureName.empty() || textureName == kMainTexture)
        return {textureOffset.x, textureOffset.y};
    for (const auto& [name, value] : otherOffsets_)
        if (name == textureName) return value;
    // A name that was never set reads as no offset, and no entry is added.
    return {0, 0};
}

}  // namespace rc
