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

/// How the mesh shader treats a surface beyond colour × pattern; each uses the look's
/// accent colour in its own way.
enum class Surface {
    Solid,    ///< colour × pattern only
    Ground,   ///< patches of the accent across the world, metres wide (grass, dirt)
    Road,     ///< painted lines (accent) along the mesh's long axis: edges and a dashed centre
    Hazard,   ///< diagonal stripes of base and accent (barriers)
    Cone,     ///< a cylinder drawn tapering to a tip, with an accent reflective band
    Heap,     ///< lumpy outline, darker (accent) low down where it is wet (mud, gravel, rock)
    Hole,     ///< darkening to the accent towards the middle, as depth
    Foliage,  ///< lumpy outline with clusters of the accent (tree crowns)
};

struct MaterialLook {
    Color base{0.8f, 0.8f, 0.8f, 1};
    Pattern pattern = Pattern::Plain;
    float tiling = 1;    ///< pattern repeats per metre of the mesh's size (0: once)
    bool unlit = false;  ///< drawn at full brightness (markers, arrows)
    Surface surface = Surface::Solid;
    Color accent{0, 0, 0, 1};  ///< the surface's second colour (see Surface)
};

/// The look of a material name; an unknown or empty name is a plain light grey.
MaterialLook materialLook(std::string_view name);

/// The pattern a MeshRenderer.texture name asks for ("track" and "tracks" are treads;
/// unknown names are noise, so a texture never silently vanishes).
Pattern texturePattern(std::string_view textureName);

constexpr int kPatternSize = 64;  ///< pixels along each side of a pattern texture

/// A pattern as kPatternSize² RGBA8 pixels, rows from v = 0; deterministic.
std::vector<uint8_t> patternPixels(Pattern pattern);

constexpr int kPatchSize = 256;  ///< pixels along each side of the ground's patch map

/// Where a Ground or Road surface shows its accent, as kPatchSize² RGBA8 pixels (grey, 0: none,
/// 255: all): two octaves of the noise pattern, baked so a pixel needs one look-up. One tile
/// spans 1/0.021 metres of the world; deterministic.
std::vector<uint8_t> patchPixels();

}  // namespace rc::render
