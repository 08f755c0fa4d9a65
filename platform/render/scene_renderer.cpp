/*
 * Draws the engine's object tree with OpenGL. Each frame draw() clears its lists and has collect()
 * walk the tree from the roots; add() files every mesh found as an Item in the opaque or the
 * transparent list, and drawItem() later draws them. Programs and built-in meshes are built once
 * by prepare(), on the first uncovered frame with something to show, while models and textures are
 * uploaded at first use and kept until the destructor. The steps share state: collect() sets the
 * sun that the shadow pass and the shaders read, and drawItem() relies on the uniforms, texture
 * units, bound_ and faces_ that draw() has set up.
 */
#include "platform/render/scene_renderer.h"

// Draw order: the sun's shadow map from the opaque meshes, then opaque meshes near to far
// with depth writes, transparent meshes far to near, then particles. Faces are not culled: the
// scenes mirror nothing, but a flat plane seen from below should still show.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/anim/particle_system.h"
#include "platform/core/data_path.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/driving_controller.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_library.h"
#include "platform/render/shadow_map.h"
#include "platform/visual/dug_heap.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/scenery_row.h"
#include "platform/visual/visual_hinge.h"

namespace rc::render {

namespace {

// SURFACE numbers the Surface kinds of material_library.h in their order, and PLAIN is 1 for
// looks without a detail pattern; each pair gets a program of its own (see meshSource), so a
// pixel pays only for its own surface's work — the software rasteriser runs every branch of a
// shader for every pixel. What is linear across a triangle (the pattern's coordinates, the
// base colour, the sunlight's angle) is worked out per vertex, and a pixel reads few inputs.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
uniform mat4 uShadowMatrix;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uSize;
uniform float uTiling;
uniform int uMeshUv;
out vec3 vWorld;
out vec3 vShadow;
out vec3 vBase;
out vec2 vLight;  // the sun's share (by the face's angle) and the sky's
out vec2 vUv;
#if SURFACE >= 2
out vec3 vShape;  // what the surface's pattern needs of the mesh's own frame
#endif
void main() {
    vec3 pos = aPos;
    vec3 nrm = aNormal;
    if (SURFACE == 4) {
        // A cone: the cylinder narrows to a blunt tip.
        pos.xz *= mix(1.0, 0.16, clamp(aPos.y + 0.5, 0.0, 1.0));
        if (abs(aNormal.y) < 0.5) nrm = normalize(vec3(aNormal.xz, 0.42).xzy);
    } else if (SURFACE == 5 || SURFACE == 7) {
        // Heaps and crowns: lumps over the sphere, fixed to the mesh so they do not swim.
        float lumps = sin(aPos.x * 11.0 + aPos.z * 3.0) * sin(aPos.z * 9.0 - aPos.y * 7.0) +
                      0.5 * sin(aPos.y * 13.0 + aPos.x * 5.0);
        pos += aNormal * lumps * (SURFACE == 7 ? 0.07 : 0.045);
    }
    vec4 w = uModel * vec4(pos, 1.0);
    vWorld = w.xyz;
    vec3 n = normalize(uNormal * nrm);
    vLight = vec2(max(dot(n, -uLightDir), 0.0), 0.5 + 0.5 * n.y);
    // Looked up a map texel off the surface, so a face does not shadow itself. The sun's
    // projection is orthographic: no divide.
    vShadow = (uShadowMatrix * vec4(w.xyz + n * 0.1, 1.0)).xyz;
    // A model part has its own colour (alpha 1) or a shade of the renderer's (alpha 0).
    vBase = mix(uColor.rgb * aColor.rgb, aColor.rgb, aColor.a);
    // Patterns repeat per metre of the mesh's size, projected on the face's plane.
    vec3 metres = pos * uSize;
    vec3 an = abs(aNormal);
    vec2 face = an.y > 0.5 ? metres.xz : (an.x > 0.5 ? metres.zy : metres.xy);
    vUv = uMeshUv == 1 ? aUv : face * uTiling;
#if SURFACE == 2
    vShape = vec3(metres.x, metres.z, an.y);
#elif SURFACE == 3
    vShape = vec3(face, 0.0);
#elif SURFACE == 6
    vShape = vec3(pos.x, pos.z, 0.0);
#elif SURFACE >= 2
    vShape = vec3(pos.y, 0.0, 0.0);
#endif
    gl_Position = uViewProj * w;
}
)";

// The sun's part counts 0.8 and the sky's part depends on how far the face looks up: a roof
// (vLight.y 1) gets the full sky colour, an underside (0) gets 0.6 of it, so shadow is not black.
// Unlit looks skip the light but still take fog, which stops at 0.85 so that far things keep a
// trace of their colour. In the SURFACE 2 lines `across` is an absolute value, so the lower bound
// of -1 always passes and the centre dash is 0.16 m wide.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vShadow;
in vec3 vBase;
in vec2 vLight;
in vec2 vUv;
#if SURFACE >= 2
in vec3 vShape;
#endif
uniform vec4 uColor;
uniform vec3 uLightColor;
uniform vec2 uTexOffset;
uniform int uUnlit;
uniform vec3 uAccent;
uniform vec3 uSize;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uPatches;
out vec4 fragColor;
// How much sunlight reaches the fragment: one filtered (2×2) tap of the sun's depth map,
// fading to full light at the map's edge and beyond its far end.
float sunlight() {
    vec2 edge = abs(vShadow.xy - 0.5) * 2.0;
    float fade = smoothstep(0.85, 1.0, max(edge.x, edge.y));
    float lit = mix(texture(uShadowMap, vShadow), 1.0, fade);
    return vShadow.z >= 1.0 ? 1.0 : lit;
}
// 1 inside [lo, hi], 0 outside, with edges a pixel soft so painted lines do not shimmer.
float band(float x, float lo, float hi) {
    float w = max(fwidth(x), 1e-4);
    return clamp((x - lo) / w + 0.5, 0.0, 1.0) * clamp((hi - x) / w + 0.5, 0.0, 1.0);
}
// Patches metres wide across the world, in [0, 1] (the baked map of patchPixels).
float patches(vec2 world) {
    return texture(uPatches, world * 0.021).r;
}
void main() {
#if PLAIN
    vec3 detail = vec3(1.0);
#else
    vec3 detail = texture(uTex, vUv + uTexOffset).rgb;
#endif
    vec3 base = vBase * detail;
    if (SURFACE == 1) {
        base = mix(base, uAccent * detail, patches(vWorld.xz));
    }
#if SURFACE == 2
    // Lines along the longer side: edges 0.35 m in, a centre dash of 3 m every 9 m.
    bool alongZ = uSize.z >= uSize.x;
    float along = alongZ ? vShape.y : vShape.x;
    float across = abs(alongZ ? vShape.x : vShape.y);
    float halfWidth = 0.5 * (alongZ ? uSize.x : uSize.z);
    float paint = max(band(across, halfWidth - 0.5, halfWidth - 0.35),
                      band(across, -1.0, 0.08) * band(fract(along / 9.0), 0.0, 0.333));
    base = mix(base, vBase * 0.85 * detail, patches(vWorld.xz) * 0.6);
    base = mix(base, uAccent * (0.75 + 0.25 * detail), paint * 0.9 * vShape.z);
#elif SURFACE == 3
    float stripe = band(fract((vShape.x + vShape.y) / 0.7), 0.0, 0.5);
    base = mix(base, uAccent, stripe);
#elif SURFACE == 4
    float y = vShape.x;
    base = mix(base, uAccent, band(y, 0.02, 0.2) + band(y, -0.22, -0.1));
#elif SURFACE == 5
    // Wet and dark low down, grainy clods above.
    float clods = texture(uTex, vUv * 3.1 + 0.5).r;
    base = mix(base, uAccent * detail, smoothstep(-0.05, -0.45, vShape.x) * 0.8);
    base *= 0.7 + 1.5 * (clods - 0.8);
#elif SURFACE == 6
    float r = length(vShape.xy) * 2.0;
    base = mix(uAccent, base, smoothstep(0.15, 0.95, r));
#elif SURFACE == 7
    float clusters = texture(uTex, vUv * 2.3).r;
    base = mix(base, uAccent, smoothstep(0.86, 0.95, clusters) * 0.8);
    base *= 0.75 + 0.35 * clamp(vShape.x + 0.5, 0.0, 1.0);
#endif
    vec3 lit = base * (uLightColor * (vLight.x * sunlight() * 0.8) +
                       vec3(0.32, 0.34, 0.38) * (0.6 + 0.4 * vLight.y));
    if (uUnlit == 1) lit = base;
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFog, fog * 0.85), uColor.a);
}
)";

// Particle vertices come from drawParticles() already in world space and turned to the camera, so
// there is no model matrix here. The corner, from -1 to 1 both ways, goes on to the fragment
// shader, which cuts the round shape out of the quad.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
layout(location = 3) in float aSeed;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
out float vSeed;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    vSeed = aSeed;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A puff of dust or mud: a ragged round edge (its own per particle), soft towards the rim,
// lit from above.
const char* kParticleFs = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
in float vSeed;
out vec4 fragColor;
void main() {
    float a = atan(vCorner.y, vCorner.x);
    float edge = 0.8 + 0.2 * sin(a * 5.0 + vSeed * 6.283) * sin(a * 3.0 - vSeed * 17.0);
    float r = length(vCorner) / edge;
    if (r > 1.0) discard;
    float shade = 0.8 + 0.3 * vCorner.y;
    fragColor = vec4(vColor.rgb * shade, vColor.a * (1.0 - r * r));
}
)";

// A mesh program's source for one surface kind, with or without a detail pattern.
std::string meshSource(const char* body, int surface, bool plain) {
    // GLSL wants #version before anything else, so the shared bodies carry none and the defines go
    // between it and the body. The bodies test SURFACE and PLAIN with #if, so both must be defined
    // for the vertex and the fragment source alike.
    return "#version 330 core\n#define SURFACE " + std::to_string(surface) + "\n#define PLAIN " +
           (plain ? "1" : "0") + "\n" + body;
}

// An Item holds a pointer to its texture's name, and a SceneryRow has no name to point at. This
// one lives as long as the program, so the pointer stays good, and being empty it makes drawItem()
// use the material's own pattern.
const std::string kNoTexture;
// 3 + 4 + 2 + 1 floats. The attribute offsets in build() and the list written per corner in
// drawParticles() must change together with this number.
constexpr int kParticleFloats = 10;  // position, colour, corner, seed

// The slot of a built-in mesh in meshes_ and in each tier of coarseMeshes_. Kinds without a
// built-in mesh give -1, which collect() must test before it casts the result to size_t.
int meshIndex(MeshKind k) {
    switch (k) {
        case MeshKind::Box:
            return 0;
        case MeshKind::Cylinder:
            return 1;
        case MeshKind::Sphere:
            return 2;
        case MeshKind::Plane:
            return 3;
        case MeshKind::Capsule:
            return 4;
        case MeshKind::Model:
        case MeshKind::Unknown:
            break;
    }
    return -1;
}

}  // namespace

// Gives viewport units with the origin at the top left and y downwards: in a 1280 by 720 viewport
// the middle of the view is (640, 360) and its top edge is y 0. With this projection clip.w is the
// distance ahead of the eye, so a point at or behind it is refused before the divide, and `out` is
// left as it was. A point ahead but outside the viewport still returns true, with coordinates
// beyond its edges.
bool ViewTransform::toScreen(Vec3 world, Vec2& out) const {
    const Vec4 clip = projection * view * Vec4(world, 1);
    if (clip.w <= 1e-4f) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    out = {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
    return true;
}

// Builds the projection and view matrices that both the drawing and toScreen() rest on. Odd view
// settings are bent into range rather than refused, because a flat depth range or a zero height
// would end in a division by zero.
ViewTransform makeViewTransform(const View& view, Vec2 viewport) {
    ViewTransform vt;
    vt.viewport = viewport;
    // The angle is the vertical field of view; the width follows from the aspect. At 180 degrees
    // the tangent of its half has no finite value, hence the upper limit.
    const float fov = glm::radians(std::clamp(view.fieldOfView, 1.0f, 179.0f));
    const float nearClip = std::max(view.nearClip, 0.01f);
    const float farClip = std::max(view.farClip, nearClip + 1);
    const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
    // The scenes are left-handed (x right, y up, z forward), as engines of this kind are.
    vt.projection = glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
    Vec3 up = view.up;
    // lookAt takes the cross product of up and forward, which shrinks to nothing when the two line
    // up. Within about 2.6 degrees of that (cosine above 0.999), as when looking straight down
    // with y up, the z axis serves as up instead. Only `up` is normalised here, so view.forward
    // has to be a unit vector already.
    if (std::abs(glm::dot(glm::normalize(up), view.forward)) > 0.999f) up = Vec3(0, 0, 1);
    vt.view = glm::lookAtLH(view.eye, view.eye + view.forward, up);
    return vt;
}

// The GL context that owns these objects must still be current when the renderer is destroyed. GL
// ignores the name 0 in its delete calls, so a mesh whose names are 0 needs no test.
SceneRenderer::~SceneRenderer() {
    const auto drop = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    for (GpuMesh& m : meshes_) drop(m);
    for (auto& tier : coarseMeshes_)
        for (GpuMesh& m : tier) drop(m);
    for (auto& [name, model] : models_)
        for (GpuMesh& m : model.meshes) drop(m);
    for (GLuint t : textures_)
        if (t) glDeleteTextures(1, &t);
    if (patchTexture_) glDeleteTextures(1, &patchTexture_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    for (const MeshProgram& p : meshPrograms_)
        if (p.id) glDeleteProgram(p.id);
    if (particleProgram_) glDeleteProgram(particleProgram_);
}

// Runs build() until it has succeeded or failed once. A failure is kept as its text and handed
// back on later calls, so shaders are not compiled again each frame. The text doubles as the flag,
// so whatever makes build() fail must also leave a message in `error`.
bool SceneRenderer::prepare(std::string& error) {
    if (prepared_) return true;
    if (!prepareError_.empty()) {
        error = prepareError_;
        return false;
    }
    if (!build(error)) {
        prepareError_ = error;
        return false;
    }
    prepared_ = true;
    return true;
}

bool SceneRenderer::build(std::string& error) {
    // Two programs per surface kind lie side by side: the even index samples the detail pattern,
    // the odd one is plain. Index 5, for instance, is surface 2 without a pattern. drawItem()
    // finds its program with the same sum, surface * 2 + 1 for plain.
    for (size_t i = 0; i < meshPrograms_.size(); ++i)
        if (!buildMeshProgram(meshPrograms_[i], static_cast<int>(i / 2), i % 2 == 1, error))
            return false;
    particleProgram_ = buildProgram(kParticleVs, kParticleFs, error);
    if (!particleProgram_) return false;
    if (!shadowMap_.init(error)) return false;
    pViewProj_ = glGetUniformLocation(particleProgram_, "uViewProj");

    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Plane,
                              MeshKind::Capsule};
    for (MeshKind k : kinds) {
        meshes_[static_cast<size_t>(meshIndex(k))] = upload(buildMesh(k));
        // Only the round kinds get coarser copies, tier 0 for Far and tier 1 for Distant. The
        // other slots are not filled, and atDetail() answers an empty slot with the full mesh.
        if (k == MeshKind::Sphere || k == MeshKind::Capsule || k == MeshKind::Cylinder) {
            const auto at = static_cast<size_t>(meshIndex(k));
            coarseMeshes_[0][at] = upload(buildMesh(k, MeshDetail::Far));
            coarseMeshes_[1][at] = upload(buildMesh(k, MeshDetail::Distant));
        }
    }
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Position, colour, corner and seed lie interleaved at floats 0, 3, 7 and 9, matching the
    // locations in kParticleVs. Each glVertexAttribPointer call ties the buffer bound at that
    // moment to the vertex array, so particleVbo_ must be bound first; its storage is only filled
    // in drawParticles().
    const GLsizei pstride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(7 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);
    // GL holds on to an error until it is read, so one check here covers the buffer and attribute
    // calls above.
    if (glGetError() != GL_NO_ERROR) {
        error = "the GL context refused the renderer's buffers";
        return false;
    }
    return true;
}

// Compiles one variant and keeps its uniform locations. A uniform the variant does not use is
// dropped by the GLSL compiler and has location -1, which glUniform calls ignore, so the drawing
// code can set the same list on each program without asking which variant it has.
bool SceneRenderer::buildMeshProgram(MeshProgram& p, int surface, bool plain, std::string& error) {
    p.id = buildProgram(meshSource(kMeshVs, surface, plain).c_str(),
                        meshSource(kMeshFs, surface, plain).c_str(), error);
    if (!p.id) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = loc("uModel"), p.viewProj = loc("uViewProj"), p.normal = loc("uNormal");
    p.color = loc("uColor"), p.lightDir = loc("uLightDir"), p.lightColor = loc("uLightColor");
    p.texOffset = loc("uTexOffset"), p.tiling = loc("uTiling"), p.unlit = loc("uUnlit");
    p.eye = loc("uEye"), p.fog = loc("uFog"), p.fogRange = loc("uFogRange"), p.size = loc("uSize");
    p.meshUv = loc("uMeshUv"), p.accent = loc("uAccent");
    p.shadowMatrix = loc("uShadowMatrix");
    // glUniform writes to the program in use, so it has to be bound before the samplers are set.
    // The units stay with the program and need setting only once: 0 the detail pattern, 1 the
    // sun's depth map, 2 the patches, the same units draw() binds them to.
    glUseProgram(p.id);
    glUniform1i(loc("uTex"), 0);
    glUniform1i(loc("uShadowMap"), 1);
    glUniform1i(loc("uPatches"), 2);
    glUseProgram(0);
    return true;
}

// Copies the mesh into GL buffers, after which the caller may drop its data. The attribute
// locations follow kMeshVs. The index buffer's binding is part of the vertex array, so it must be
// bound while that array is, and not unbound before it. A mesh without indices gives count 0.
SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

// Loads a model at its first use and afterwards answers from the cache. The entry is made before
// the file is read, so a model that fails stays there with no pieces: it is warned about once and
// draws nothing, rather than being read again every frame.
const SceneRenderer::GpuModel& SceneRenderer::model(const std::string& name) {
    auto it = models_.find(name);
    if (it != models_.end()) return it->second;
    GpuModel& gpu = models_[name];
    Model model;
    std::string error;
    if (!loadModel(dataPath("assets/models"), name, model, error)) {
        log(LogLevel::Warning, "model \"" + name + "\"", "not drawn: " + error);
        return gpu;
    }
    for (ModelPiece& piece : model.pieces) {
        // The sphere that add() culls with: the middle of the vertices' box and the distance to
        // the farthest vertex. A box from (-1, 0, -2) to (1, 2, 2) gives centre (0, 1, 0) and
        // radius 2.45.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : piece.mesh.vertices)
            lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        const Vec3 centre = piece.mesh.vertices.empty() ? Vec3(0) : (lo + hi) * 0.5f;
        float radius = 0;
        for (const MeshVertex& v : piece.mesh.vertices)
            radius = std::max(radius, glm::length(v.position - centre));
        // bounds, meshes and pieces are read with one index in collect(), so an empty piece is
        // pushed too, with radius 0. Leaving it out would also shift the still parts away from
        // index 0.
        gpu.bounds.emplace_back(centre, radius);
        gpu.meshes.push_back(upload(piece.mesh));
        // The vertices are in GL's buffers by now; only the pivot, axis and rates are needed
        // afterwards, by pieceMatrix().
        piece.mesh = {};
        gpu.pieces.push_back(std::move(piece));
    }
    return gpu;
}

// Works out how far the vehicle above this object has driven and how its wheels stand. Without a
// DrivingController only the time is filled in, so pieces that spin by time still turn while
// rolling and steering ones rest.
ModelMotion SceneRenderer::motionOf(const Object& o) {
    ModelMotion motion;
    motion.time = frameTime_;
    const auto* d = o.getComponentInParent<DrivingController>();
    if (!d) return motion;
    DriveLook& look = drives_[d];
    // Several model renderers can hang under one vehicle. The first to ask in a frame moves the
    // shared look on and the others read it; without the frame stamp two renderers would count the
    // distance twice. At 10 m/s and a frame of 0.02 s it grows by 0.2 m.
    if (look.frame != frame_) {
        look.frame = frame_;
        look.driven += d->speedMetresPerSecond() * frameDelta_;
        // The wheels turn less as the vehicle goes faster, as the driving controller's do,
        // and swing over smoothly rather than jumping with a steering button.
        const VehicleTuning& t = d->tuning;
        // The share of top speed goes from 0 to 1, and a top speed of zero counts as standing
        // still to avoid the division. With a low-speed angle of 30 degrees and a high-speed one
        // of 10, half speed at full steering gives 20.
        const float share = t.maxSpeed > 0 ? std::min(std::abs(d->speed) / t.maxSpeed, 1.0f) : 0;
        const float target =
            t.tracked ? 0
                      : d->command().steer *
                            (t.steerAngleLow + (t.steerAngleHigh - t.steerAngleLow) * share);
        // At most 90 degrees per second: a frame of 0.02 s moves the wheels up to 1.8 degrees, and
        // 30 degrees take a third of a second. The clamp also stops them at the target without
        // overshooting.
        const float step = 90 * frameDelta_;
        look.steer += std::clamp(target - look.steer, -step, step);
    }
    motion.driven = look.driven;
    motion.steer = look.steer;
    return motion;
}

// Each pattern's texture is made when first asked for. The reference writes the new name straight
// into the cache, and 0 marks a slot not made yet.
GLuint SceneRenderer::texture(Pattern pattern) {
    GLuint& t = textures_[static_cast<size_t>(pattern)];
    if (!t) t = repeatingTexture(patternPixels(pattern), kPatternSize);
    return t;
}

// The pixels are RGBA, four bytes each, size by size of them. The texture is left bound to
// whichever unit is active, so callers choose the unit first: drawItem() runs with unit 0 active,
// and draw() switches to unit 2 before it makes the patches.
GLuint SceneRenderer::repeatingTexture(const std::vector<uint8_t>& pixels, int size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // The nearer mip level only: blending two levels doubles what the software rasteriser
    // fetches per pixel, for a difference the soft patterns do not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// Visits an object and then its children, depth first, filling the lists for this frame. `fix` is
// the correction that an ancestor's hinge or heap puts in front of world matrices, null when there
// is none. An inactive object ends the walk for everything under it.
void SceneRenderer::collect(const Object& o, const Vec3& eye, const Mat4* fix) {
    if (!o.activeInHierarchy()) return;
    const Transform& t = o.transform();
    Mat4 world = fix ? *fix * t.worldMatrix() : t.worldMatrix();
    // A part whose look hinges elsewhere than its joint, or a heap drawn smaller as it is
    // dug: it and everything under it are drawn moved from where they are by the same
    // correction.
    const VisualHinge* hinge = nullptr;
    const DugHeap* heap = nullptr;
    // A pass of its own before the renderers are looked at, since the correction must be known
    // before anything is placed, whatever order the components come in. Comparing the type's
    // address matches exactly these two types, not types derived from them.
    for (const auto& c : o.components()) {
        if (c->isDestroyed()) continue;
        const TypeInfo* type = &c->typeInfo();
        if (type == &VisualHinge::type()) hinge = static_cast<const VisualHinge*>(c.get());
        if (type == &DugHeap::type()) heap = static_cast<const DugHeap*>(c.get());
    }
    bool moved = false;
    if (hinge && hinge->isActiveAndEnabled()) {
        // The hinge gives a new local matrix, so it is put on the parent as drawn, which is the
        // parent's world matrix with any correction from further up.
        Mat4 parent = o.parent() ? o.parent()->transform().worldMatrix() : Mat4(1);
        if (fix) parent = *fix * parent;
        world = parent * hinge->lookMatrix(t.localPosition(), t.localRotation(), t.localScale());
        moved = true;
    }
    if (heap && heap->isActiveAndEnabled()) {
        // Scaling on the right works in the object's own frame, so the heap shrinks about its own
        // origin. It follows the hinge step, so an object with both gets both.
        world = world * glm::scale(Mat4(1), heap->lookScale());
        moved = true;
    }
    Mat4 childFix;
    const Mat4* under = fix;
    if (moved) {
        // For a child, world * inverse(own) * childWorld comes to the drawn parent times the
        // child's local matrix. A child 2 m above a heap drawn at half size thus appears 1 m above
        // it. `world` already holds the incoming fix, so the new correction replaces the old one
        // rather than adding to it. The pointer to this local stays good because the recursion
        // ends before the function returns.
        childFix = world * glm::inverse(t.worldMatrix());
        under = &childFix;
    }
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
            // The size is applied last and only to this renderer's mesh; children are placed
            // without it.
            const Mat4 sized = world * glm::scale(Mat4(1), r->size);
            const Vec2 offset(r->textureOffset.x, r->textureOffset.y);
            if (r->meshKind() == MeshKind::Model) {
                if (r->model.empty()) continue;
                const GpuModel& m = model(r->model);
                const ModelMotion motion = m.pieces.empty() ? ModelMotion{} : motionOf(o);
                for (size_t i = 0; i < m.pieces.size(); ++i) {
                    if (m.meshes[i].count == 0) continue;
                    // Piece 0 holds the still parts and takes no motion. For the others the motion
                    // sits inside the size, because pivots and axes are given in the model's own
                    // frame.
                    const Mat4 placed = i == 0 ? sized : sized * pieceMatrix(m.pieces[i], motion);
                    // An Item borrows pointers to the component's material and texture and to the
                    // cached mesh. It is meant for this frame only: draw() empties the lists
                    // before each walk.
                    Item item{&m.meshes[i], true,   &r->material, &r->texture, r->color,
                              r->size,      offset, placed,       0,           true,
                              m.bounds[i]};
                    add(item, eye);
                }
                continue;
            }
            const int mesh = meshIndex(r->meshKind());
            if (mesh < 0) continue;
            Item item{&meshes_[static_cast<size_t>(mesh)],
                      false,
                      &r->material,
                      &r->texture,
                      r->color,
                      r->size,
                      offset,
                      sized,
                      0,
                      true};
            add(item, eye);
        } else if (auto* row = dynamic_cast<const SceneryRow*>(c.get())) {
            const int mesh = meshIndex(row->meshKind());
            if (mesh < 0) continue;
            // One item per placement, so each one is culled, sorted and given its level of detail
            // by its own distance.
            for (const Mat4& placed : row->placements()) {
                Item item{&meshes_[static_cast<size_t>(mesh)],
                          false,
                          &row->material,
                          &kNoTexture,
                          row->color,
                          row->size,
                          Vec2(0),
                          world * placed,
                          0,
                          true};
                add(item, eye);
            }
        } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
            particles_.push_back(p);
        } else if (auto* l = dynamic_cast<const Light*>(c.get()); l && l->isDirectional()) {
            // Replaces the default sun set in draw(). With several directional lights the last one
            // visited wins. The vector points the way the light travels, which is why the shader
            // negates it.
            lightDir_ = glm::normalize(t.forward());
            lightColor_ = {l->color.r * l->intensity, l->color.g * l->intensity,
                           l->color.b * l->intensity, 1};
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), eye, under);
}

// Swaps a built-in mesh for its coarser copy. Coarse copies exist only for entries of meshes_, so
// the pointer is tested against that array and its offset gives the slot. A model's mesh, or one
// that is already coarse, comes back unchanged, so the shadow pass can ask for Far without
// refining a Distant mesh.
const SceneRenderer::GpuMesh* SceneRenderer::atDetail(const GpuMesh* mesh,
                                                      MeshDetail detail) const {
    if (detail == MeshDetail::Near || mesh < meshes_.data() ||
        mesh >= meshes_.data() + meshes_.size())
        return mesh;
    const auto tier = static_cast<size_t>(detail == MeshDetail::Far ? 0 : 1);
    const GpuMesh& coarse = coarseMeshes_[tier][static_cast<size_t>(mesh - meshes_.data())];
    return coarse.count > 0 ? &coarse : mesh;
}

// Completes the item with its distance, level of detail and visibility, then copies it into a
// list. Alpha below 0.999 makes it transparent, which also means it throws no shadow, as the
// shadow pass reads opaque_ alone.
void SceneRenderer::add(Item& item, const Vec3& eye) {
    const bool piece = item.bounds.w >= 0;  // a model piece brings its own sphere
    const Vec3 at = piece ? Vec3(item.model * Vec4(Vec3(item.bounds), 1)) : Vec3(item.model[3]);
    item.distance = glm::length(at - eye);
    // The lengths of the matrix's columns are the scale along each axis, whatever the rotation.
    // Built-in meshes are about one unit across, so for them this is the drawn size.
    const Vec3 axes(glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                    glm::length(Vec3(item.model[2])));
    // Small on screen, a primitive's round outline needs few triangles (tree crowns and
    // trunks, mostly): the software rasteriser pays for every triangle on its one set-up
    // thread, twice with the sun's map.
    if (!piece)
        item.mesh = atDetail(
            item.mesh, meshDetailAt(0.5f * std::max({axes.x, axes.y, axes.z}), item.distance));
    // A sphere around the mesh's box against the view's planes: what the camera cannot see
    // is not shaded, though it may still throw a shadow into view.
    const float stretch = axes.x + axes.y + axes.z;
    // Half the sum of the sides is never less than half the diagonal and needs no square root: a 2
    // by 4 by 10 box gives 8 where the diagonal gives 5.48. Erring large only keeps a few extra
    // items at the view's edge.
    const float reach = piece ? item.bounds.w * stretch : 0.5f * stretch;
    // The planes point inwards and have unit normals, so the sum is the distance in metres to the
    // inside. An item is hidden only if its whole sphere lies beyond some plane; it stays in its
    // list for the shadow pass.
    for (const Vec4& plane : frustum_)
        if (glm::dot(Vec3(plane), at) + plane.w < -reach) item.visible = false;
    (item.color.a < 0.999f ? transparent_ : opaque_).push_back(item);
}

// Draws one item with the program for its surface and pattern. It sets what differs per item; the
// camera, sun, fog and shadow uniforms come from draw(), which must have run its set-up first.
void SceneRenderer::drawItem(const Item& item) {
    if (!item.visible) return;
    const MaterialLook look = materialLook(*item.material);
    // A model's parts carry their own colours; the material's pattern would cross them.
    const Pattern pattern = item.isModel            ? Pattern::Plain
                            : item.texture->empty() ? look.pattern
                                                    : texturePattern(*item.texture);
    // With mesh UVs the shader reads the coordinates stored in the mesh; otherwise it projects the
    // pattern per metre and multiplies by the tiling. A texture named by the item always uses the
    // mesh's own.
    const bool meshUv = look.tiling <= 0 || !item.texture->empty() || item.isModel;
    // The remainder keeps the index inside meshPrograms_ whatever number the look carries.
    const size_t surface = static_cast<size_t>(look.surface) % kSurfaceKinds;
    const MeshProgram& p = meshPrograms_[surface * 2 + (pattern == Pattern::Plain ? 1 : 0)];
    if (&p != bound_) glUseProgram(p.id), bound_ = &p;
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals square to their faces under uneven scaling. A slope with
    // normal (1, 1, 0), stretched to twice its width, needs (0.5, 1, 0), where the plain matrix
    // would give (2, 1, 0). The shader normalises the result.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.normal, 1, GL_FALSE, glm::value_ptr(normal));
    const Color& c = item.color;
    glUniform4f(p.color, look.base.r * c.r, look.base.g * c.g, look.base.b * c.b, c.a);
    glUniform2f(p.texOffset, item.textureOffset.x, item.textureOffset.y);
    glUniform1f(p.tiling, look.tiling > 0 ? look.tiling : 1);
    glUniform1i(p.unlit, look.unlit ? 1 : 0);
    glUniform1i(p.meshUv, meshUv ? 1 : 0);
    glUniform3f(p.accent, look.accent.r, look.accent.g, look.accent.b);
    glUniform3f(p.size, item.size.x, item.size.y, item.size.z);
    glBindTexture(GL_TEXTURE_2D, texture(pattern));
    // A solid closed mesh shows only the faces turned to the eye, so the software rasteriser
    // sets up and shades half the triangles. A plane shows both its sides, a see-through mesh
    // its far side too, and a mirrored placement turns the faces' winding over.
    Faces faces = Faces::Both;
    if (item.color.a >= 0.999f &&
        item.mesh != &meshes_[static_cast<size_t>(meshIndex(MeshKind::Plane))])
        faces = glm::determinant(glm::mat3(item.model)) < 0 ? Faces::FrontMirrored : Faces::Front;
    // faces_ mirrors GL's culling state so that a run of like items makes no calls. Code that
    // changes culling elsewhere must bring faces_ into line, as draw() does at the start of the
    // pass.
    if (faces != faces_) {
        if (faces == Faces::Both) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // The view is left-handed, so a face wound counter-clockwise about its outward
            // normal (orientFaces) runs clockwise on screen.
            glFrontFace(faces == Faces::Front ? GL_CW : GL_CCW);
        }
        faces_ = faces;
    }
    const GpuMesh& m = *item.mesh;
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++drawn_;
}

// Draws the opaque items into the sun's depth map. It needs the finished lists and lightDir_, so
// it comes after collect(). It does not test Item::visible, since something out of view can throw
// a shadow into it; unlit looks and what the map rules out are skipped.
void SceneRenderer::drawShadowMap(const View& view, Vec2 viewport) {
    shadowMap_.fit(view, lightDir_);
    casters_.clear();
    for (const Item& item : opaque_) {
        if (materialLook(*item.material).unlit || !shadowMap_.casts(item.model)) continue;
        // The map's texels are 8 cm: a round primitive's far mesh throws the same shadow.
        const GpuMesh* mesh = atDetail(item.mesh, MeshDetail::Far);
        casters_.push_back({mesh->vao, mesh->count, item.model});
    }
    shadowMap_.draw(casters_, viewport);
}

// Builds two triangles per particle on the CPU, facing the camera, and draws them in one call. The
// list keeps its memory between frames.
void SceneRenderer::drawParticles(const ViewTransform& vt, const View& view) {
    particleVerts_.clear();
    // In this left-handed frame up × forward points right: y × z gives x. The second product makes
    // an up that is square to the view even if view.up is tilted.
    const Vec3 right = glm::normalize(glm::cross(view.up, view.forward));
    const Vec3 up = glm::normalize(glm::cross(view.forward, right));
    const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleSystem* ps : particles_) {
        for (const Particle& p : ps->particles()) {
            // Runs from 0 at birth to 1 at the end; a lifetime of zero counts as ended and so
            // gives alpha 0. The colour's alpha is multiplied by 0.875 at life 0.125, where the
            // fade-in is complete, and by 0.5 at half life.
            const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
            // A puff fades in fast, then thins out as it spreads to three times its size.
            const float alpha = p.color.a * std::min(life * 8, 1.0f) * (1 - life);
            const float half = p.size * (1.0f + 2.0f * life) * 0.5f;
            // The sideways velocity stays as emitted, so it tells a puff from its neighbours.
            const float seed =
                std::abs(std::fmod(p.velocity.x * 7.31f + p.velocity.z * 3.17f, 1.0f));
            for (const Vec2& c : corners) {
                const Vec3 pos = p.position + (right * c.x + up * c.y) * half;
                particleVerts_.insert(
                    particleVerts_.end(),
                    {pos.x, pos.y, pos.z, p.color.r, p.color.g, p.color.b, alpha, c.x, c.y, seed});
            }
        }
    }
    if (particleVerts_.empty()) return;
    glUseProgram(particleProgram_);
    const Mat4 vp = vt.projection * vt.view;
    glUniformMatrix4fv(pViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // The whole store is given anew each frame, so the driver can hand out fresh memory instead of
    // waiting for the last frame's draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(float)),
                 particleVerts_.data(), GL_STREAM_DRAW);
    // Puffs are hidden by the scene but do not write depth, so they do not cut holes in one
    // another, which matters as they are not sorted. The mask must go back on, because glClear
    // leaves the depth buffer alone while it is off.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / kParticleFloats));
    glDepthMask(GL_TRUE);
}

// Draws one frame of the engine's scene into the viewport. With `cover` given only that colour is
// shown, though the tree is still walked, so the distance driven stays up to date and models get
// loaded behind it.
void SceneRenderer::draw(const Engine& engine, const View& view, Vec2 viewport,
                         const Color* cover) {
    drawn_ = 0;
    opaque_.clear();
    transparent_.clear();
    particles_.clear();
    // The sun for a scene without an active directional light: white, from above and a little to
    // the side. collect() overwrites both values if it finds one.
    lightDir_ = glm::normalize(Vec3(0.4f, -1, 0.3f));
    lightColor_ = {1, 1, 1, 1};
    const ViewTransform vt = makeViewTransform(view, viewport);
    const Mat4 vp = vt.projection * vt.view;
    // The view's six planes (Gribb and Hartmann), pointing inwards.
    const Mat4 rows = glm::transpose(vp);
    // A point is in view when its clip x, y and z lie between -w and w. Left, for one, is w + x >=
    // 0, which is row 3 plus row 0 of the matrix; the others follow for right, bottom, top, near
    // and far. glm stores columns, hence the transpose above.
    frustum_ = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    // Dividing by the normal's length turns the plane's result into metres, which add() compares
    // with an item's reach.
    for (Vec4& plane : frustum_) plane /= glm::length(Vec3(plane));
    // The frame number and times must be set before collect(), as motionOf() uses them to move
    // each vehicle on once per frame.
    ++frame_;
    frameDelta_ = engine.time().deltaTime();
    frameTime_ = engine.time().time();
    for (const auto& root : engine.roots()) collect(*root, view.eye, nullptr);
    // Opaque near to far so the depth test rejects hidden pixels early (the software
    // rasteriser pays per shaded pixel); transparent far to near so they blend right.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    const bool nothing = opaque_.empty() && transparent_.empty() && particles_.empty();
    // The programs are built only when there is a scene to show and no cover over it, so a covered
    // frame does not wait for shaders. The test on prepareError_ keeps a failure from being logged
    // again on each frame.
    if (!nothing && !cover && !prepared_ && prepareError_.empty()) {
        std::string error;
        if (!prepare(error)) log(LogLevel::Error, "renderer", "the scene is not drawn: " + error);
    }
    // With nothing to draw the frame is just cleared. glClear obeys the scissor test and the depth
    // mask, so both are reset first in case other drawing left them set.
    if (nothing || cover || !prepared_) {
        const Color clear = cover ? *cover : view.background;
        glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    drawShadowMap(view, viewport);
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // At least 10 m, so that the fog's end stays beyond its start and the shader does not divide
    // by zero. A far clip of 1000 gives fog from 120 to 400 m, one of 200 from 60 to 200 m.
    const float farClip = std::max(view.farClip, 10.0f);
    // Map depth in [0, 1] from the sun's clip space in [-1, 1].
    const Mat4 toMap = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    const Mat4 shadowMatrix = toMap * shadowMap_.box().lightViewProj;
    // Uniforms belong to a program, so each one needs the frame's values before any item can use
    // it.
    for (const MeshProgram& p : meshPrograms_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3f(p.lightDir, lightDir_.x, lightDir_.y, lightDir_.z);
        glUniform3f(p.lightColor, lightColor_.r, lightColor_.g, lightColor_.b);
        glUniform3f(p.eye, view.eye.x, view.eye.y, view.eye.z);
        glUniform3f(p.fog, view.background.r, view.background.g, view.background.b);
        glUniform2f(p.fogRange, std::min(120.0f, farClip * 0.3f), std::min(400.0f, farClip));
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    }
    // The loop leaves the last program in use, and bound_ has to say so: drawItem() skips
    // glUseProgram when it finds its program there. faces_ likewise records that culling was
    // switched off above.
    bound_ = &meshPrograms_.back();
    faces_ = Faces::Both;
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE2);
    if (!patchTexture_) patchTexture_ = repeatingTexture(patchPixels(), kPatchSize);
    glBindTexture(GL_TEXTURE_2D, patchTexture_);
    // Back to unit 0 last, because drawItem() binds its pattern to whichever unit is active; on
    // another unit it would replace the shadow map or the patches.
    glActiveTexture(GL_TEXTURE0);
    for (const Item& item : opaque_) drawItem(item);
    for (const Item& item : transparent_) drawItem(item);
    // Culling and winding go back to GL's defaults, since the last item may have left either
    // changed and the particles' quads are drawn without culling.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    drawParticles(vt, view);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace rc::render
