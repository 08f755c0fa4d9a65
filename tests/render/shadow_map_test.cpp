// The sun's shadow map in a real GL context: drawn again when its box or a caster moved, kept
// as it is while the view and the casters stand still, and after a redraw it shows the casters
// where they are now, not where they were.

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

#include "platform/render/camera_rig.h"
#include "platform/render/mesh_library.h"
#include "platform/render/shadow_map.h"
#include "tests/render/client_fixture.h"

namespace rc::render::test {

namespace {

// A unit box on the GPU, as the renderer uploads its primitives (positions only matter here).
struct GpuBox {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GpuBox() {
        const MeshData box = buildMesh(MeshKind::Box);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(box.vertices.size() * sizeof(MeshVertex)),
                     box.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(box.indices.size() * sizeof(uint32_t)),
                     box.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glBindVertexArray(0);
        count = static_cast<GLsizei>(box.indices.size());
    }
    ~GpuBox() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

Mat4 placed(Vec3 at) {
    return glm::scale(glm::translate(Mat4(1), at), Vec3(2, 4, 2));
}

// The map's depth (0 near the sun .. 1 cleared) at the texel a world point falls on.
float depthUnder(const ShadowMap& map, Vec3 world) {
    std::vector<float> depth(static_cast<size_t>(ShadowMap::kResolution * ShadowMap::kResolution));
    glBindTexture(GL_TEXTURE_2D, map.texture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const Vec4 clip = map.box().lightViewProj * Vec4(world, 1);
    const auto texel = [](float ndc) {
        return static_cast<int>((ndc * 0.5f + 0.5f) * ShadowMap::kResolution);
    };
    const int x = texel(clip.x), y = texel(clip.y);
    return depth[static_cast<size_t>(y * ShadowMap::kResolution + x)];
}

}  // namespace

TEST_F(ClientTest, TheSunsMapIsDrawnAgainOnlyWhenItsBoxOrACasterMoved) {
    ShadowMap map;
    std::string error;
    ASSERT_TRUE(map.init(error)) << error;
    const GpuBox box;
    const Vec3 sun = glm::normalize(Vec3(0.4f, -1, 0.3f));
    const Vec2 viewport(1280, 720);
    View view;
    view.eye = {0, 12, -20};
    const Vec3 here(0, 2, 0), there(10, 2, 0);
    const ShadowCaster atHere{box.vao, box.count, placed(here)};

    map.fit(view, sun);
    map.draw({atHere}, viewport);
    ASSERT_EQ(map.casters(), 1);

    // Each row starts from the map as the row before left it.
    const float texel = 2 * ShadowMap::kRadius / ShadowMap::kResolution;
    struct Step {
        const char* what;
        Vec3 eyeShift;
        std::vector<ShadowCaster> casters;
        int drawn;  // casters drawn into the map, 0: the map was kept
    };
    const ShadowCaster nudged{box.vao, box.count, placed(here + Vec3(0.01f, 0, 0))};
    const ShadowCaster other{box.vao, box.count, placed(there)};
    const std::vector<Step> steps = {
        {"nothing moved", Vec3(0), {atHere}, 0},
        {"a caster moved by a centimetre", Vec3(0), {nudged}, 1},
        {"still again", Vec3(0), {nudged}, 0},
        {"a caster came", Vec3(0), {nudged, other}, 2},
        {"the same two in the other order", Vec3(0), {other, nudged}, 2},
        {"a caster went", Vec3(0), {other}, 1},
        {"the eye moved by three texels", Vec3(texel * 3, 0, 0), {other}, 1},
        {"and stood still", Vec3(0), {other}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        view.eye += s.eyeShift;
        map.fit(view, sun);
        EXPECT_EQ(map.stale(s.casters), s.drawn > 0);
        map.draw(s.casters, viewport);
        EXPECT_EQ(map.casters(), s.drawn);
        EXPECT_FALSE(map.stale(s.casters));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The last redraw holds only the caster over there: the ground here is clear of it.
    EXPECT_LT(depthUnder(map, there + Vec3(0, 2, 0)), 0.99f);
    EXPECT_GT(depthUnder(map, here + Vec3(0, 2, 0)), 0.99f);
}

}  // namespace rc::render::test
