#pragma once
// The looks the scenes name in MeshRenderer.material, and the textures the renderer makes
// by our own code (no picture files). A look is a base colour and a detail pattern; the
// renderer multiplies the base colour with the renderer's own colour and the pattern.
//
// Colours are taken as display values: a scene's "#2e7d32" shows as exactly that.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace rc::render {

/// Grey-scale detail patterns, tiled once per texture unit.
enum class Pattern { Plain, Noise, Stripes, Panels, Treads, Arrow };

struct MaterialLook {
    Color base{0.8f, 0.8f, 0.8f, 1};
    Pattern pattern = Pattern::Plain;
    float tiling = 1;    ///< pattern repeats per metre of the mesh's size (0: once)
    bool unlit = false;  ///< drawn at full brightness (markers, arrows)
};

/// The look of a material name; an unknown or empty name is a plain light grey.
MaterialLook materialLook(std::string_view name);

/// The pattern a MeshRenderer.texture name asks for ("track" and "tracks" are treads;
/// unknown names are noise, so a texture never silently vanishes).
Pattern texturePattern(std::string_view textureName);

constexpr int kPatternSize = 64;  ///< pixels along each side of a pattern texture

/// A pattern as kPatternSize² RGBA8 pixels, rows from v = 0; deterministic.
std::vector<uint8_t> patternPixels(Pattern pattern);

}  // namespace rc::render
