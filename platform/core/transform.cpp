#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/matrix_lanes.h"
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

uint64_t Transform::worldVersionUnder(uint64_t parentWorld) const {
    const Object* parent = object().parent();
    if (parent != versionParent_) {
        versionParent_ = parent;
        version_ = nextVersion();
    }
    return std::max(version_, parentWorld);
}

namespace {
// Chains deeper than this (none in the game) are worked out link by link.
constexpr size_t kWalkedDepth = 32;
}  // namespace

size_t Transform::walkUp(const Transform** chain, uint64_t* world) const {
    size_t n = 0;
    // Up from this one, noting new parents as worldVersion() does (in the same order).
    for (const Transform* t = this; t;) {
        if (n == kWalkedDepth) return 0;
        const Object* parent = t->object().parent();
        if (parent != t->versionParent_) {
            t->versionParent_ = parent;
            t->version_ = nextVersion();
        }
        chain[n++] = t;
        t = parent ? &parent->transform() : nullptr;
    }
    // Each link's world version: the newest from it up.
    world[n - 1] = chain[n - 1]->version_;
    for (size_t i = n - 1; i-- > 0;) world[i] = std::max(chain[i]->version_, world[i + 1]);
    return n;
}

Mat4 Transform::localMatrix() const {
    return lanes::local(localPosition_, localRotation_, localScale_);
}

Mat4 Transform::worldMatrix() const {
    const Transform* chain[kWalkedDepth];
    uint64_t world[kWalkedDepth];
    const size_t n = walkUp(chain, world);
    if (n == 0) return chainedWorldMatrix();
    // The links from this one up whose kept matrix is stale, then down again from the
    // first kept one: each is its parent's times its local one, as a walk link by link.
    size_t kept = 0;
    while (kept < n && chain[kept]->matrixAt_ != world[kept]) ++kept;
    if (kept == 0) return worldMatrix_;
    for (size_t i = kept; i-- > 0;) {
        const Transform& t = *chain[i];
        t.worldMatrix_ = i + 1 < n ? lanes::product(chain[i + 1]->worldMatrix_, t.localMatrix())
                                   : t.localMatrix();
        t.matrixAt_ = world[i];
    }
    return worldMatrix_;
}

Mat4 Transform::chainedWorldMatrix() const {
    const uint64_t at = worldVersion();
    if (at == matrixAt_) return worldMatrix_;
    const Transform* p = parentOf(*this);
    worldMatrix_ = p ? lanes::product(p->worldMatrix(), localMatrix()) : localMatrix();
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
    if (!parentOf(*this)) return localRotation_;
    const Transform* chain[kWalkedDepth];
    uint64_t world[kWalkedDepth];
    const size_t n = walkUp(chain, world);
    if (n == 0) return chainedRotation();
    // A root's rotation is its local one; below it, each link's is its parent's times its
    // local one, normalized, kept while its world version stands.
    size_t kept = 0;
    while (kept + 1 < n && chain[kept]->rotationAt_ != world[kept]) ++kept;
    if (kept == 0) return worldRotation_;
    Quat turn = kept + 1 < n ? chain[kept]->worldRotation_ : chain[kept]->localRotation_;
    for (size_t i = kept; i-- > 0;) {
        const Transform& t = *chain[i];
        turn = lanes::turn(turn, t.localRotation_);
        t.worldRotation_ = turn;
        t.rotationAt_ = world[i];
    }
    return turn;
}

Quat Transform::chainedRotation() const {
    const Transform* p = parentOf(*this);
    if (!p) return localRotation_;
    const uint64_t at = worldVersion();
    if (at == rotationAt_) return worldRotation_;
    worldRotation_ = lanes::turn(p->chainedRotation(), localRotation_);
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

Quat Transform::setRotationUnder(Quat parentRotation, Quat parentInverse, uint64_t parentWorld,
                                 Quat world) {
    // setRotation's numbers with the parent's rotation given, then rotation()'s: the parent's
    // times the local one, normalized.
    const Quat local = glm::normalize(parentInverse * world);
    if (std::fabs(glm::dot(local, localRotation_)) < 0.99999994f) hasEulerHint_ = false;
    setRotationValue(local);
    const uint64_t at = worldVersionUnder(parentWorld);
    if (rotationAt_ != at) {
        worldRotation_ = lanes::turn(parentRotation, localRotation_);
        rotationAt_ = at;
    }
    return worldRotation_;
}

Mat4 Transform::worldMatrixUnder(const Mat4& parentMatrix, uint64_t parentWorld) const {
    // worldMatrix()'s last link: the parent's times the local one.
    const uint64_t at = worldVersionUnder(parentWorld);
    if (matrixAt_ != at) {
        worldMatrix_ = lanes::product(parentMatrix, localMatrix());
        matrixAt_ = at;
    }
    return worldMatrix_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentOf(*this);
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return lanes::point(worldMatrix(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.0f));
}

}  // namespace rc
