// The four-lane products give glm's numbers to the bit: the physics and the kept world
// poses rely on them being the same as the one-float-at-a-time products they replace.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/math.h"
#include "platform/core/matrix_lanes.h"

namespace rc {
namespace {

bool sameBits(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof(Mat4)) == 0;
}
bool sameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Mat4 glmLocal(const Pose& p) {
    Mat4 m = glm::translate(Mat4(1.0f), p.position);
    m *= glm::mat4_cast(p.rotation);
    return glm::scale(m, p.scale);
}

// Poses whose products round: odd angles, far positions, tiny and negative scales, zeros
// of either sign.
const std::vector<Pose>& poses() {
    static const std::vector<Pose> list = {
        {{0, 0, 0}, Quat(1, 0, 0, 0), {1, 1, 1}},
        {{-0.0f, 0.0f, -0.0f}, Quat(1, 0, 0, 0), {1, 1, 1}},
        {{1.5f, -2.25f, 3.125f}, quatFromEuler({10, 20, 30}), {1, 1, 1}},
        {{312.7f, 4.1f, -988.3f}, quatFromEuler({0.3f, 271.9f, 0.01f}), {2, 0.5f, 3}},
        {{0.1f, 0.2f, 0.3f}, glm::normalize(Quat(0.3f, -0.6f, 0.2f, 0.7f)), {-1, 1, 1e-3f}},
        {{-7.77f, 1e-6f, 1e4f}, quatFromEuler({179.9f, -45, 90}), {0.3333333f, 7, 1.1f}},
        {{5, 5, 5}, Quat(-0.0f, 0.0f, 1.0f, -0.0f), {1, -0.0f, 1}},
    };
    return list;
}

TEST(MatrixLanesTest, LocalMatricesProductsAndPointsMatchGlmToTheBit) {
    const std::vector<Vec3> points = {
        {0, 0, 0}, {-0.0f, 0, -0.0f}, {1, 2, 3}, {-0.35f, 1.7f, 1e-5f}, {250.5f, -3, 0.125f}};
    for (size_t i = 0; i < poses().size(); ++i) {
        SCOPED_TRACE(i);
        const Mat4 local = glmLocal(poses()[i]);
        EXPECT_TRUE(sameBits(
            lanes::local(poses()[i].position, poses()[i].rotation, poses()[i].scale), local));
        for (size_t j = 0; j < poses().size(); ++j) {
            SCOPED_TRACE(j);
            const Mat4 other = glmLocal(poses()[j]);
            const Mat4 chained = lanes::product(local, other);
            EXPECT_TRUE(sameBits(chained, local * other));
            // A chain of three, as a rider two links below its body.
            EXPECT_TRUE(sameBits(lanes::product(chained, local), (local * other) * local));
            for (Vec3 p : points)
                EXPECT_TRUE(sameBits(lanes::point(chained, p), Vec3(chained * Vec4(p, 1.0f))));
        }
    }
}

bool sameBits(Quat a, Quat b) {
    return std::memcmp(&a, &b, sizeof(Quat)) == 0;
}

TEST(MatrixLanesTest, ChainedRotationsMatchGlmToTheBit) {
    std::vector<Quat> turns = {Quat(1, 0, 0, 0), Quat(-0.0f, 0.0f, 1.0f, -0.0f),
                               Quat(0.5f, -0.5f, 0.5f, -0.5f)};
    for (const Pose& p : poses()) turns.push_back(p.rotation);
    turns.push_back(Quat(1.0000001f, 2e-4f, -3e-4f, 0));  // a little off unit length
    for (size_t i = 0; i < turns.size(); ++i)
        for (size_t j = 0; j < turns.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << " " << j);
            EXPECT_TRUE(
                sameBits(lanes::turn(turns[i], turns[j]), glm::normalize(turns[i] * turns[j])));
        }
}

}  // namespace
}  // namespace rc
