#pragma once
// Vector types and the rotation conventions the game relies on.
//
// Euler angles are degrees, applied Z first, then X, then Y (rotation = Ry * Rx * Rz), and
// read back normalised to [0, 360): a bed tipped slightly below level reads 359.x.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// Quaternion from Euler degrees (Z, then X, then Y).
Quat quatFromEuler(Vec3 degrees);
/// Euler degrees (each in [0, 360)) of a rotation, inverse of quatFromEuler.
Vec3 eulerFromQuat(Quat q);
/// An angle in degrees wrapped into [0, 360).
float wrapDegrees(float degrees);

}  // namespace rc
