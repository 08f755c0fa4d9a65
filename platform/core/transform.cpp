#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {

namespace {
const Transform* parentOf(const Transform& t) {
    Object* p = t.object().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

namespace {
// The engine runs on one thread; numbers only ever grow, so a fresh transform (even one at
// a freed one's address) never matches a number seen before.
uint64_t lastHandedOut = 0;
}  // namespace

uint64_t Transform::nextVersion() {
    return ++lastHandedOut;
}

uint64_t Transform::lastVersion() {
    return lastHandedOut;
}

void Transform::noteMove() {
    owner_->engine().movedObjects().note(*this);
}

uint64_t Transform::worldVersion() const {
    uint64_t newest = 0;
    for (const Transform* t = this; t;) {
        const Object* parent = t->object().parent();
        if (parent != t->versionParent_) {
            t->versionParent_ = parent;
            t->version_ = nextVersion();
        }
        newest = std::max(newest, t->version_);
        t = parent ? &parent->transform() : nullptr;
    }
    return newest;
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::worldMatrix() const {
    const uint64_t at = worldVersion();
    if (at == matrixAt_) return worldMatrix_;
    const Transform* p = parentOf(*this);
    worldMatrix_ = p ? p->worldMatrix() * localMatrix() : localMatrix();
    matrixAt_ = at;
    return worldMatrix_;
}

Vec3 Transform::position() const {
    const Transform* p = parentOf(*this);
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parentOf(*this);
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parentOf(*this);
    if (!p) return localRotation_;
    const uint64_t at = worldVersion();
    if (at == rotationAt_) return worldRotation_;
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    rotationAt_ = at;
    return worldRotation_;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parentOf(*this);
    const Quat local = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    // Setting the rotation it already has (a copy placed at its original's pose) keeps the
    // angles it was given.
    if (std::fabs(glm::dot(local, localRotation_)) < 0.99999994f) hasEulerHint_ = false;
    setRotationValue(local);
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
