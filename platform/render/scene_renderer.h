#pragma once
// The forward renderer of the running scene: every enabled MeshRenderer (and every copy of
// a SceneryRow) on an active object as its primitive mesh with its look (base colour × renderer
// colour × pattern texture, the texture offset scrolling it), one directional light with ambient
// fill and the sun's shadow map, distance fog into the sky colour, and particles as camera-facing
// billboards.
//
// Needs a current GL 3.3 core context for its whole life.

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/camera_rig.h"
#include "platform/render/material_library.h"
#include "platform/render/model_library.h"
#include "platform/render/shadow_map.h"
#include "platform/visual/mesh_renderer.h"

namespace rc {
class Engine;
class Object;
class ParticleSystem;
class DrivingController;
}  // namespace rc

namespace rc::render {

/// Projection and view of a frame, for the UI's markers (world to screen).
struct ViewTransform {
    Mat4 view{1};
    Mat4 projection{1};
    Vec2 viewport{1, 1};  ///< pixels
    /// Screen pixels (top-left origin) of a world point, and whether it lies in front.
    bool toScreen(Vec3 world, Vec2& out) const;
};

ViewTransform makeViewTransform(const View& view, Vec2 viewport);

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders, the primitive meshes and the shadow map, once; false with
    /// `error` if the GL context cannot (then on every later call too). draw() does it the first
    /// time it has something to draw; the client calls it behind its first frame, which shows only
    /// the splash's UI.
    bool prepare(std::string& error);
    /// Clears to the view's sky and draws the scene into the current framebuffer. A scene
    /// with nothing to draw only clears. With `cover`, the UI lays that opaque colour over
    /// the whole view (UiPainter::backdrop): the scene is only gone through, so its moving
    /// looks keep up, and the view is cleared to the colour.
    void draw(const Engine& engine, const View& view, Vec2 viewport, const Color* cover = nullptr);
    /// Meshes drawn by the last draw(), for the frame-time overlay.
    int drawnMeshes() const { return drawn_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct Item {
        const GpuMesh* mesh;          // a primitive, or a piece of a model
        bool isModel;                 // its parts carry their own colours
        const std::string* material;  // owned by the component, alive through the frame
        const std::string* texture;
        Color color;
        Vec3 size;
        Vec2 textureOffset;
        Mat4 model;
        float distance;            // to the eye, for sorting
        bool visible;              // inside the view (else it only casts a shadow)
        Vec4 bounds{0, 0, 0, -1};  // a model piece's sphere in its own units (w < 0: a unit mesh)
    };
    // A model's pieces on the GPU; empty when its file could not be read (said once).
    struct GpuModel {
        std::vector<GpuMesh> meshes;
        std::vector<ModelPiece> pieces;  // their motion; the mesh data is dropped
        std::vector<Vec4> bounds;        // each piece's sphere: centre and radius
    };
    // What the models of one vehicle show of its drive, kept from frame to frame.
    struct DriveLook {
        float driven = 0;  // metres
        float steer = 0;   // degrees, eased toward the controller's
        uint64_t frame = 0;
    };
    bool build(std::string& error);
    void collect(const Object& o, const Vec3& eye, const Mat4* fix);
    const GpuModel& model(const std::string& name);
    ModelMotion motionOf(const Object& o);
    static GpuMesh upload(const MeshData& data);
    void add(Item& item, const Vec3& eye);
    // A primitive's mesh at a coarser detail when it has one; any other mesh as it is.
    const GpuMesh* atDetail(const GpuMesh* mesh, MeshDetail detail) const;
    void drawItem(const Item& item);
    void drawShadowMap(const View& view, Vec2 viewport);
    void drawParticles(const ViewTransform& vt, const View& view);
    GLuint texture(Pattern pattern);
    static GLuint repeatingTexture(const std::vector<uint8_t>& pixels, int size);

    // A mesh program for one surface kind, with or without a pattern, and its uniform locations.
    struct MeshProgram {
        GLuint id = 0;
        GLint model = -1, viewProj = -1, normal = -1, color = -1, lightDir = -1, lightColor = -1,
              texOffset = -1, tiling = -1, unlit = -1, eye = -1, fog = -1, fogRange = -1, size = -1,
              meshUv = -1, shadowMatrix = -1, accent = -1;
    };
    static constexpr size_t kSurfaceKinds = 8;  // the Surface kinds of material_library.h
    bool buildMeshProgram(MeshProgram& program, int surface, bool plain, std::string& error);

    // By surface kind, each with a detail pattern and then without (plain).
    std::array<MeshProgram, kSurfaceKinds * 2> meshPrograms_{};
    const MeshProgram* bound_ = nullptr;  // the mesh program in use while drawing
    enum class Faces { Both, Front, FrontMirrored };
    Faces faces_ = Faces::Both;  // which faces the mesh in hand is drawn with
    GLuint particleProgram_ = 0;
    std::array<GpuMesh, 5> meshes_{};
    // The round kinds with fewer triangles, Far and Distant (else empty), drawn small on screen.
    std::array<std::array<GpuMesh, 5>, 2> coarseMeshes_{};
    std::array<GLuint, 6> textures_{};
    GLuint patchTexture_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<Item> opaque_, transparent_;
    std::vector<ShadowCaster> casters_;
    std::array<Vec4, 6> frustum_{};
    std::vector<const ParticleSystem*> particles_;
    std::vector<float> particleVerts_;
    std::unordered_map<std::string, GpuModel> models_;
    std::unordered_map<const DrivingController*, DriveLook> drives_;
    uint64_t frame_ = 0;
    float frameDelta_ = 0, frameTime_ = 0;
    Vec3 lightDir_{0.4f, -1, 0.3f};
    Color lightColor_{1, 1, 1, 1};
    ShadowMap shadowMap_;
    int drawn_ = 0;
    bool prepared_ = false;
    std::string prepareError_;  // why prepare() failed; meshes are then not drawn
    GLint pViewProj_ = -1;
};

}  // namespace rc::render
