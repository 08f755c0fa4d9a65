#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"

namespace rc {

namespace {
const Transform* parentOf(const Transform& t) {
    Object* p = t.object().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::worldMatrix() const {
    const Transform* p = parentOf(*this);
    return p ? p->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
    const Transform* p = parentOf(*this);
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parentOf(*this);
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parentOf(*this);
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parentOf(*this);
    const Quat local = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    // Setting the rotation it already has (a copy placed at its original's pose) keeps the
    // angles it was given.
    if (std::fabs(glm::dot(local, localRotation_)) < 0.99999994f) hasEulerHint_ = false;
    localRotation_ = local;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentOf(*this);
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(worldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.0f));
}

}  // namespace rc
