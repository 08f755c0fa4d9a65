#include "platform/visual/visual_hinge.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rc {

void VisualHinge::describe(TypeBuilder<VisualHinge>& t) {
    t.field("jointAxis", &VisualHinge::jointAxis)
        .field("hingeAxis", &VisualHinge::hingeAxis)
        .field("pivot", &VisualHinge::pivot);
}

float VisualHinge::jointAngle(Quat rotation) const {
    const float len = glm::length(jointAxis);
    if (len < 1e-6f) return 0;
    // The twist of the rotation about the joint's axis: a joint that turns about one axis
    // is all twist.
    const float along = glm::dot(Vec3(rotation.x, rotation.y, rotation.z), jointAxis / len);
    float a = glm::degrees(2 * std::atan2(along, rotation.w));
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

Mat4 VisualHinge::lookMatrix(Vec3 position, Quat rotation, Vec3 scale) const {
    Mat4 m = glm::translate(Mat4(1), position + pivot);
    const float len = glm::length(hingeAxis);
    if (len > 1e-6f) m = glm::rotate(m, glm::radians(jointAngle(rotation)), hingeAxis / len);
    m = glm::translate(m, -pivot);
    return glm::scale(m, scale);
}

}  // namespace rc
