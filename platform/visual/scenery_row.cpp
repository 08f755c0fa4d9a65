#include "platform/visual/scenery_row.h"

// The wobble comes from a hash of the seed and the copy's index, not from a shared random
// stream, so a trunk row and a crown row with the same seed put each crown on its trunk.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rc {

namespace {

constexpr int kMostCopies = 2000;  // a row longer than this is a typo in the scene

// A repeatable value in [-1, 1] for a copy's index, seed and channel.
float wobble(int index, int seed, int channel) {
    uint32_t x = static_cast<uint32_t>(index) * 0x9e3779b9u ^
                 static_cast<uint32_t>(seed) * 0x85ebca6bu ^
                 static_cast<uint32_t>(channel) * 0xc2b2ae35u;
    x ^= x >> 16, x *= 0x7feb352du, x ^= x >> 15, x *= 0x846ca68bu, x ^= x >> 16;
    return static_cast<float>(x & 0xffffu) / 32767.5f - 1.0f;
}

}  // namespace

void SceneryRow::describe(TypeBuilder<SceneryRow>& t) {
    t.field("mesh", &SceneryRow::mesh)
        .field("size", &SceneryRow::size)
        .field("material", &SceneryRow::material)
        .field("color", &SceneryRow::color)
        .field("from", &SceneryRow::from)
        .field("to", &SceneryRow::to)
        .field("spacing", &SceneryRow::spacing)
        .field("lift", &SceneryRow::lift)
        .field("jitter", &SceneryRow::jitter)
        .field("sizeJitter", &SceneryRow::sizeJitter)
        .field("seed", &SceneryRow::seed);
}

std::vector<Mat4> SceneryRow::placements() const {
    std::vector<Mat4> out;
    const Vec3 line = to - from;
    const float length = glm::length(line);
    const Vec3 along = length > 1e-4f ? line / length : Vec3(0, 0, 1);
    // Copies turn to face along the line, so a stretched piece lies on it.
    const float yaw = std::atan2(along.x, along.z);
    const Mat4 turn = glm::rotate(Mat4(1), yaw, Vec3(0, 1, 0));
    if (spacing <= 0) {
        const Vec3 middle = from + line * 0.5f;
        out.push_back(glm::translate(Mat4(1), middle) * turn * glm::translate(Mat4(1), lift) *
                      glm::scale(Mat4(1), Vec3(size.x, size.y, std::max(length, 0.01f))));
        return out;
    }
    const int count = std::min(static_cast<int>(std::floor(length / spacing)) + 1, kMostCopies);
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), along) + Vec3(1e-6f, 0, 0));
    const float stray = std::clamp(jitter, 0.0f, spacing * 0.5f);
    const float grow = std::clamp(sizeJitter, 0.0f, 0.5f);
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vec3 at = from + along * (spacing * static_cast<float>(i)) +
                        along * (stray * wobble(i, seed, 0)) + side * (stray * wobble(i, seed, 1));
        const float scale = 1 + grow * wobble(i, seed, 2);
        const float spin = 3.14159265f * wobble(i, seed, 3);
        out.push_back(glm::translate(Mat4(1), at) *
                      glm::rotate(Mat4(1), yaw + spin * (stray > 0 ? 1.0f : 0.0f), Vec3(0, 1, 0)) *
                      glm::scale(Mat4(1), Vec3(scale)) * glm::translate(Mat4(1), lift) *
                      glm::scale(Mat4(1), size));
    }
    return out;
}

}  // namespace rc
