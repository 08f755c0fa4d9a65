#pragma once
// What the client draws for a scene object: a primitive mesh or a model made of primitive
// parts (assets/models/), and its material. Headless,
// it is data only; scripts switch `enabled` (drawn or not), swap the material by name and
// scroll the main texture.
//
// The material is the name of a look the client knows plus a colour, a texture and a
// texture offset of its own. The main texture is the one named "_MainTex" (or ""); other
// texture names keep their own offsets for the client.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace rc {

enum class MeshKind { Box, Cylinder, Sphere, Plane, Capsule, Model, Unknown };

/// "box", "cylinder", "sphere", "plane", "capsule" or "model"; anything else is Unknown.
MeshKind parseMeshKind(std::string_view name);

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void describe(TypeBuilder<MeshRenderer>& t);

    static constexpr const char* kMainTexture = "_MainTex";

    std::string mesh = "box";  ///< box, cylinder, sphere, plane, capsule, model
    /// With mesh "model": the model's name, assets/models/<name>.yaml. Only the client
    /// reads the file; the size then scales the model.
    std::string model;
    Vec3 size{1, 1, 1};           ///< metres, before the object's scale
    std::string material;         ///< name of the look; scripts swap it
    Color color;                  ///< tint of the material
    std::string texture;          ///< main texture name; empty: plain colour
    Vec3 textureOffset{0, 0, 0};  ///< main texture offset in texture units (x, y used)

    MeshKind meshKind() const { return parseMeshKind(mesh); }

    /// Offset of a texture of the material by its name ("_MainTex" is the main texture).
    void setTextureOffset(std::string_view textureName, Vec2 offset);
    Vec2 getTextureOffset(std::string_view textureName) const;
    /// Gives the renderer another material by name (a finished road patch's look).
    void setMaterial(std::string name) { material = std::move(name); }
    void SetMaterial(std::string name) { setMaterial(std::move(name)); }

    /// Reports a mesh name the client cannot draw (or a model without its name), with the
    /// object's path.
    void awake() override;

private:
    std::vector<std::pair<std::string, Vec2>> otherOffsets_;
};

}  // namespace rc
