#pragma once
// The sun's shadow map: the depth of every shadow-casting mesh seen from the sun, in an
// orthographic box that follows the camera over the ground it looks at. The map is drawn
// again only when the box or a caster moved, so a still view pays for it once. The mesh shader
// compares a fragment's depth in that box with the map (four filtered taps) to darken what
// the sun does not reach.
//
// Needs a current GL 3.3 core context for its whole life.

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace rc::render {

struct View;

/// Where the sun's box lies for a frame: its view-projection and the ground it covers.
struct ShadowBox {
    Mat4 lightViewProj{1};  ///< world to the map's clip space
    Vec3 centre{0};         ///< metres; the middle of the covered ground
    float radius = 0;       ///< metres; half the box's width
};

/// Fits the box around the ground the view looks at (within `radius` metres of a point a
/// little ahead of the eye), sunlight along `lightDir`. The box moves in steps of one map
/// texel, so shadow edges stay put while the camera glides.
ShadowBox fitShadowBox(const View& view, Vec3 lightDir, float radius, int resolution);

/// Whether a mesh with this model matrix may throw a shadow into the box: solid enough
/// (flat road strips and pads do not) and near enough (tall things may stand outside it).
bool castsShadow(const ShadowBox& box, const Mat4& model);

/// One mesh drawn into the map: its vertex array, triangles and placement.
struct ShadowCaster {
    GLuint vao = 0;
    GLsizei indexCount = 0;
    Mat4 model{1};
    bool operator==(const ShadowCaster&) const = default;
};

class ShadowMap {
public:
    static constexpr int kResolution = 1024;  ///< texels along each side
    static constexpr float kRadius = 42;      ///< metres of ground around the box's centre

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Builds the depth texture, its framebuffer and the depth-only program.
    bool init(std::string& error);
    /// Fits this frame's box over the view; then casts() picks the casters for draw().
    void fit(const View& view, Vec3 lightDir);
    /// castsShadow() for this frame's box.
    bool casts(const Mat4& model) const { return castsShadow(box_, model); }
    /// Whether the map must be drawn again for this frame's box and casters: it was never
    /// drawn, the box moved, or a caster came, went or moved since it was last drawn (always,
    /// with ROADCREW_SUN_MAP_EVERY_FRAME set, to time frames whose view moves).
    bool stale(const std::vector<ShadowCaster>& casters) const;
    /// Draws the casters into the map when it is stale(), else keeps it as it is; leaves the
    /// default framebuffer bound at the viewport's size.
    void draw(const std::vector<ShadowCaster>& casters, Vec2 viewport);

    const ShadowBox& box() const { return box_; }
    GLuint texture() const { return depth_; }
    int casters() const { return casters_; }  ///< meshes drawn into the map this frame

private:
    GLuint program_ = 0, fbo_ = 0, depth_ = 0;
    GLint uModel_ = -1, uLightViewProj_ = -1;
    ShadowBox box_;
    int casters_ = 0;
    // What the map shows now; a still view and still casters need not draw it again.
    bool drawn_ = false;
    Mat4 drawnBox_{1};
    std::vector<ShadowCaster> drawnCasters_;
};

}  // namespace rc::render
