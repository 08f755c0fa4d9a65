#include "platform/render/scene_renderer.h"

// Draw order: the sun's shadow map from the opaque meshes, then opaque meshes near to far
// with depth writes, transparent meshes far to near, then particles. Faces are not culled: the
// scenes mirror nothing, but a flat plane seen from below should still show.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/anim/particle_system.h"
#include "platform/core/engine.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_library.h"
#include "platform/render/shadow_map.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"

namespace rc::render {

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vLocal = aPos;
    vLocalNormal = aNormal;
    vNormal = normalize(uNormal * aNormal);
    vUv = aUv;
    // Looked up a few centimetres off the surface, so a face does not shadow itself.
    vShadow = uShadowMatrix * vec4(w.xyz + vNormal * 0.04, 1.0);
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec2 uTexOffset;
uniform float uTiling;
uniform int uUnlit;
uniform int uMeshUv;
uniform int uShadowOn;
uniform vec3 uSize;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
// How much sunlight reaches the fragment: one filtered (2×2) tap of the sun's depth map,
// fading to full light at the map's edge.
float sunlight() {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    vec2 edge = abs(p.xy - 0.5) * 2.0;
    float fade = smoothstep(0.85, 1.0, max(edge.x, edge.y));
    if (fade >= 1.0 || p.z >= 1.0) return 1.0;
    return mix(texture(uShadowMap, p), 1.0, fade);
}
void main() {
    vec2 uv;
    if (uMeshUv == 1) {
        uv = vUv;
    } else {
        // Patterns repeat per metre of the mesh's size, projected on the face's plane.
        vec3 p = vLocal * uSize * uTiling;
        vec3 n = abs(vLocalNormal);
        uv = n.y > 0.5 ? p.xz : (n.x > 0.5 ? p.zy : p.xy);
    }
    vec3 detail = texture(uTex, uv + uTexOffset).rgb;
    vec3 base = uColor.rgb * detail;
    vec3 lit = base;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        if (diffuse > 0.0) diffuse *= sunlight();
        float sky = 0.5 + 0.5 * n.y;
        lit = base * (uLightColor * diffuse * 0.8 + vec3(0.32, 0.34, 0.38) * (0.6 + 0.4 * sky));
    }
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFog, fog * 0.85), uColor.a);
}
)";

const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kParticleFs = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r * r));
}
)";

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
        case MeshKind::Unknown:
            break;
    }
    return -1;
}

}  // namespace

bool ViewTransform::toScreen(Vec3 world, Vec2& out) const {
    const Vec4 clip = projection * view * Vec4(world, 1);
    if (clip.w <= 1e-4f) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    out = {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
    return true;
}

ViewTransform makeViewTransform(const View& view, Vec2 viewport) {
    ViewTransform vt;
    vt.viewport = viewport;
    const float fov = glm::radians(std::clamp(view.fieldOfView, 1.0f, 179.0f));
    const float nearClip = std::max(view.nearClip, 0.01f);
    const float farClip = std::max(view.farClip, nearClip + 1);
    const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
    // The scenes are left-handed (x right, y up, z forward), as engines of this kind are.
    vt.projection = glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
    Vec3 up = view.up;
    if (std::abs(glm::dot(glm::normalize(up), view.forward)) > 0.999f) up = Vec3(0, 0, 1);
    vt.view = glm::lookAtLH(view.eye, view.eye + view.forward, up);
    return vt;
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (GLuint t : textures_)
        if (t) glDeleteTextures(1, &t);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    if (meshProgram_) glDeleteProgram(meshProgram_);
    if (particleProgram_) glDeleteProgram(particleProgram_);
}

bool SceneRenderer::init(std::string& error) {
    meshProgram_ = buildProgram(kMeshVs, kMeshFs, error);
    if (!meshProgram_) return false;
    particleProgram_ = buildProgram(kParticleVs, kParticleFs, error);
    if (!particleProgram_) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(meshProgram_, n); };
    uModel_ = loc("uModel"), uViewProj_ = loc("uViewProj"), uNormal_ = loc("uNormal");
    uColor_ = loc("uColor"), uLightDir_ = loc("uLightDir"), uLightColor_ = loc("uLightColor");
    uTexOffset_ = loc("uTexOffset"), uTiling_ = loc("uTiling"), uUnlit_ = loc("uUnlit");
    uEye_ = loc("uEye"), uFog_ = loc("uFog"), uFogRange_ = loc("uFogRange"), uSize_ = loc("uSize");
    uMeshUv_ = loc("uMeshUv"), uShadowOn_ = loc("uShadowOn");
    uShadowMatrix_ = loc("uShadowMatrix");
    glUseProgram(meshProgram_);
    glUniform1i(loc("uTex"), 0);
    glUniform1i(loc("uShadowMap"), 1);
    glUseProgram(0);
    if (!shadowMap_.init(error)) return false;
    pViewProj_ = glGetUniformLocation(particleProgram_, "uViewProj");

    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Plane,
                              MeshKind::Capsule};
    for (MeshKind k : kinds) {
        const MeshData data = buildMesh(k);
        GpuMesh& m = meshes_[static_cast<size_t>(meshIndex(k))];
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
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei pstride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    if (glGetError() != GL_NO_ERROR) {
        error = "the GL context refused the renderer's buffers";
        return false;
    }
    return true;
}

GLuint SceneRenderer::texture(Pattern pattern) {
    GLuint& t = textures_[static_cast<size_t>(pattern)];
    if (t) return t;
    const std::vector<uint8_t> pixels = patternPixels(pattern);
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPatternSize, kPatternSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

void SceneRenderer::collect(const Object& o, const Vec3& eye) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
            if (meshIndex(r->meshKind()) < 0) continue;
            Item item{r, o.transform().worldMatrix() * glm::scale(Mat4(1), r->size),
                      glm::length(o.transform().position() - eye)};
            (r->color.a < 0.999f ? transparent_ : opaque_).push_back(item);
        } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
            particles_.push_back(p);
        } else if (auto* l = dynamic_cast<const Light*>(c.get()); l && l->isDirectional()) {
            lightDir_ = glm::normalize(o.transform().forward());
            lightColor_ = {l->color.r * l->intensity, l->color.g * l->intensity,
                           l->color.b * l->intensity, 1};
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), eye);
}

void SceneRenderer::drawItem(const Item& item) {
    const MeshRenderer& r = *item.renderer;
    const MaterialLook look = materialLook(r.material);
    const Pattern pattern = r.texture.empty() ? look.pattern : texturePattern(r.texture);
    const bool meshUv = look.tiling <= 0 || !r.texture.empty();
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(uColor_, look.base.r * r.color.r, look.base.g * r.color.g, look.base.b * r.color.b,
                r.color.a);
    glUniform2f(uTexOffset_, r.textureOffset.x, r.textureOffset.y);
    glUniform1f(uTiling_, look.tiling > 0 ? look.tiling : 1);
    glUniform1i(uUnlit_, look.unlit ? 1 : 0);
    glUniform1i(uMeshUv_, meshUv ? 1 : 0);
    glUniform3f(uSize_, r.size.x, r.size.y, r.size.z);
    glBindTexture(GL_TEXTURE_2D, texture(pattern));
    const GpuMesh& m = meshes_[static_cast<size_t>(meshIndex(r.meshKind()))];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++drawn_;
}

void SceneRenderer::drawShadowMap(const View& view) {
    shadowMap_.begin(view, lightDir_);
    int bound = -1;
    for (const Item& item : opaque_) {
        const MeshRenderer& r = *item.renderer;
        if (materialLook(r.material).unlit || !shadowMap_.casts(item.model)) continue;
        const int mesh = meshIndex(r.meshKind());
        if (mesh != bound) glBindVertexArray(meshes_[static_cast<size_t>(mesh)].vao), bound = mesh;
        shadowMap_.drawCaster(item.model, meshes_[static_cast<size_t>(mesh)].count);
    }
}

void SceneRenderer::drawParticles(const ViewTransform& vt, const View& view) {
    particleVerts_.clear();
    const Vec3 right = glm::normalize(glm::cross(view.up, view.forward));
    const Vec3 up = glm::normalize(glm::cross(view.forward, right));
    const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleSystem* ps : particles_) {
        for (const Particle& p : ps->particles()) {
            const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
            const float alpha = p.color.a * (1 - life);
            for (const Vec2& c : corners) {
                const Vec3 pos = p.position + (right * c.x + up * c.y) * (p.size * 0.5f);
                particleVerts_.insert(
                    particleVerts_.end(),
                    {pos.x, pos.y, pos.z, p.color.r, p.color.g, p.color.b, alpha, c.x, c.y});
            }
        }
    }
    if (particleVerts_.empty()) return;
    glUseProgram(particleProgram_);
    const Mat4 vp = vt.projection * vt.view;
    glUniformMatrix4fv(pViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(float)),
                 particleVerts_.data(), GL_STREAM_DRAW);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / 9));
    glDepthMask(GL_TRUE);
}

void SceneRenderer::draw(const Engine& engine, const View& view, Vec2 viewport) {
    drawn_ = 0;
    opaque_.clear();
    transparent_.clear();
    particles_.clear();
    lightDir_ = glm::normalize(Vec3(0.4f, -1, 0.3f));
    lightColor_ = {1, 1, 1, 1};
    for (const auto& root : engine.roots()) collect(*root, view.eye);
    // Opaque near to far so the depth test rejects hidden pixels early (the software
    // rasteriser pays per shaded pixel); transparent far to near so they blend right.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    const ViewTransform vt = makeViewTransform(view, viewport);
    drawShadowMap(view);
    shadowMap_.end(viewport);
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(meshProgram_);
    const Mat4 vp = vt.projection * vt.view;
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3f(uLightDir_, lightDir_.x, lightDir_.y, lightDir_.z);
    glUniform3f(uLightColor_, lightColor_.r, lightColor_.g, lightColor_.b);
    glUniform3f(uEye_, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(uFog_, view.background.r, view.background.g, view.background.b);
    const float farClip = std::max(view.farClip, 10.0f);
    glUniform2f(uFogRange_, std::min(120.0f, farClip * 0.3f), std::min(400.0f, farClip));
    // Map depth in [0, 1] from the sun's clip space in [-1, 1].
    const Mat4 toMap = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    const Mat4 shadowMatrix = toMap * shadowMap_.box().lightViewProj;
    glUniformMatrix4fv(uShadowMatrix_, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1i(uShadowOn_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0);
    for (const Item& item : opaque_) drawItem(item);
    for (const Item& item : transparent_) drawItem(item);
    drawParticles(vt, view);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace rc::render
