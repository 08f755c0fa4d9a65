#include "platform/render/shadow_map.h"

// The box is centred on the ground a third of its width ahead of the eye, so what lies in
// front of a chase camera gets most of the map. Its depth range reaches well above the
// tallest building, so tall casters at the box's edge still write the map. A hardware
// compare (GL_COMPARE_REF_TO_TEXTURE with linear filtering) gives each tap a 2×2 filter.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera_rig.h"
#include "platform/render/gl_program.h"

namespace rc::render {

namespace {

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

constexpr float kDepthReach = 160;    // metres from the box's centre towards the sun and away
constexpr float kFlatCaster = 0.12f;  // metres of height: flatter meshes (roads, pads) cast none

}  // namespace

ShadowBox fitShadowBox(const View& view, Vec3 lightDir, float radius, int resolution) {
    Vec3 ahead(view.forward.x, 0, view.forward.z);
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    Vec3 centre(view.eye.x, 0, view.eye.z);
    centre += ahead * (radius * 0.66f);
    const Vec3 dir = glm::normalize(lightDir);
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Snap the centre to whole texels in the light's own frame.
    const Mat4 axes = glm::lookAtLH(Vec3(0), dir, up);
    Vec4 local = axes * Vec4(centre, 1);
    const float texel = 2 * radius / static_cast<float>(resolution);
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const Vec3 snapped = Vec3(glm::inverse(axes) * local);

    ShadowBox box;
    box.centre = snapped;
    box.radius = radius;
    const Mat4 lightView = glm::lookAtLH(snapped - dir * kDepthReach, snapped, up);
    const Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2 * kDepthReach);
    box.lightViewProj = lightProj * lightView;
    return box;
}

bool castsShadow(const ShadowBox& box, const Mat4& model) {
    const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])),
                sz = glm::length(Vec3(model[2]));
    const float height = std::abs(model[0].y) + std::abs(model[1].y) + std::abs(model[2].y);
    if (height < kFlatCaster) return false;
    const Vec3 at(model[3]);
    const float reach = 0.5f * std::sqrt(sx * sx + sy * sy + sz * sz);
    const Vec2 d(at.x - box.centre.x, at.z - box.centre.z);
    // Tall things outside the box can still shade ground inside it: allow their height.
    return glm::length(d) < box.radius * 1.42f + reach + std::max(at.y, 0.0f);
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (program_) glDeleteProgram(program_);
}

bool ShadowMap::init(std::string& error) {
    program_ = buildProgram(kDepthVs, kDepthFs, error);
    if (!program_) return false;
    uModel_ = glGetUniformLocation(program_, "uModel");
    uLightViewProj_ = glGetUniformLocation(program_, "uLightViewProj");
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kResolution, kResolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        error = "the GL context cannot render into a depth texture for the sun's shadows";
        return false;
    }
    return true;
}

void ShadowMap::fit(const View& view, Vec3 lightDir) {
    box_ = fitShadowBox(view, lightDir, kRadius, kResolution);
}

bool ShadowMap::stale(const std::vector<ShadowCaster>& casters) const {
    // For timing: a frame as costly as one whose view moves, whatever the view does.
    static const bool everyFrame = std::getenv("ROADCREW_SUN_MAP_EVERY_FRAME") != nullptr;
    if (everyFrame) return true;
    return !drawn_ || drawnBox_ != box_.lightViewProj || drawnCasters_ != casters;
}

void ShadowMap::draw(const std::vector<ShadowCaster>& casters, Vec2 viewport) {
    casters_ = 0;
    if (stale(casters)) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kResolution, kResolution);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Slope-scaled offset keeps lit faces from shadowing themselves. The casters are
        // closed, so only their faces turned to the sun are drawn: those lie above the
        // ground even for a flat stone lying on it. The sun's view is left-handed, so those
        // faces (wound as orientFaces leaves them) run clockwise in the map.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glUseProgram(program_);
        glUniformMatrix4fv(uLightViewProj_, 1, GL_FALSE, glm::value_ptr(box_.lightViewProj));
        GLuint bound = 0;
        for (const ShadowCaster& c : casters) {
            if (c.vao != bound) glBindVertexArray(c.vao), bound = c.vao;
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(c.model));
            glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
            ++casters_;
        }
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawn_ = true;
        drawnBox_ = box_.lightViewProj;
        drawnCasters_ = casters;
    }
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
}

}  // namespace rc::render
