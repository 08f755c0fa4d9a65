#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent.
// World values are computed through the parent chain on demand and kept until a transform
// up the chain changes.

#include <cstddef>
#include <cstdint>

#include "platform/core/math.h"

namespace rc {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (p != localPosition_) touch();
        localPosition_ = p;
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        setRotationValue(glm::normalize(q));
        hasEulerHint_ = false;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (s != localScale_) touch();
        localScale_ = s;
    }

    /// Local Euler angles in degrees, each in [0, 360). Angles set through
    /// setLocalEulerAngles read back exactly as set (wrapped), not through the quaternion,
    /// so a bed set to 20 degrees reads 20, not 19.9999981.
    Vec3 localEulerAngles() const {
        return hasEulerHint_ ? eulerHint_ : eulerFromQuat(localRotation_);
    }
    void setLocalEulerAngles(Vec3 degrees) {
        setRotationValue(quatFromEuler(degrees));
        eulerHint_ = {wrapDegrees(degrees.x), wrapDegrees(degrees.y), wrapDegrees(degrees.z)};
        hasEulerHint_ = true;
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    /// setRotation(world) for a transform with a parent whose world rotation is
    /// `parentRotation` at the parent's world version `parentWorld` (what the parent's
    /// rotation() and worldVersion() read now), `parentInverse` being
    /// glm::inverse(parentRotation); returns what rotation() reads then, and keeps it as
    /// rotation() would. The physics writes moving bodies back through their parents' kept
    /// poses.
    Quat setRotationUnder(Quat parentRotation, Quat parentInverse, uint64_t parentWorld,
                          Quat world);
    /// worldMatrix() for a transform with a parent whose world matrix is `parentMatrix` at
    /// the parent's world version `parentWorld`: the same numbers, kept as worldMatrix()
    /// keeps them, without walking up the chain. The physics places whatever rides on a
    /// moving body from the pose it has just written back.
    Mat4 worldMatrixUnder(const Mat4& parentMatrix, uint64_t parentWorld) const;
    /// Product of the scales up the chain (ignores shear, as engines of this kind do).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    /// Turns by Euler degrees about the object's own axes.
    void rotate(Vec3 degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
    void translate(Vec3 delta) { setLocalPosition(localPosition_ + delta); }

    /// Change counter of the local pose: a new number, never handed out before in this
    /// process, each time the local position, rotation or scale takes a different value.
    uint64_t version() const { return version_; }
    /// Changes whenever the world pose may have: the newest version up the parent chain,
    /// where moving under another parent counts as a change of the moved transform. Equal
    /// numbers mean the world position, rotation and scale are what they were. Walks the
    /// chain without any matrix work, so callers can skip recomputing an unchanged pose.
    uint64_t worldVersion() const;
    /// worldVersion() for a transform with a parent whose world version is `parentWorld`
    /// (what the parent's worldVersion() reads now).
    uint64_t worldVersionUnder(uint64_t parentWorld) const;
    /// The newest version handed out in this process. While it stays the same, no transform
    /// took another local pose or was made, so (parents unchanged) every world version is
    /// what it was: the physics skips asking each collider while nothing moves.
    static uint64_t lastVersion();

    Object& object() const { return *owner_; }

private:
    friend class Object;
    friend class Engine;
    friend class MovedObjects;
    static uint64_t nextVersion();
    void touch() {
        version_ = nextVersion();
        if (!moveNoted_) noteMove();
    }
    /// Lists the object with its engine's moved objects (when that list is on).
    void noteMove();
    void setRotationValue(Quat q) {
        if (q != localRotation_) touch();
        localRotation_ = q;
    }
    /// Lists the chain from this transform up to its root into `chain` and each link's
    /// world version into `world` in one walk (noting new parents as worldVersion() does);
    /// returns its length, or 0 for a chain too deep for the lists (nothing listed then).
    size_t walkUp(const Transform** chain, uint64_t* world) const;
    /// worldMatrix() and rotation() asked link by link up the chain, for the deepest chains.
    Mat4 chainedWorldMatrix() const;
    Quat chainedRotation() const;

    Object* owner_;
    mutable uint64_t version_ = nextVersion();
    mutable const Object* versionParent_ = nullptr;  // the parent worldVersion last saw
    bool moveNoted_ = false;                         // listed with the moved objects
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 eulerHint_{0, 0, 0};  // the angles last set, valid while hasEulerHint_
    bool hasEulerHint_ = true;
    Vec3 localScale_{1, 1, 1};
    // World matrix and rotation as last worked out, valid while worldVersion() is the
    // number they were worked out at: physics, layout and scripts ask for the same world
    // poses many times a frame, and most objects stand still.
    mutable uint64_t matrixAt_ = ~uint64_t{0};
    mutable uint64_t rotationAt_ = ~uint64_t{0};
    mutable Mat4 worldMatrix_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace rc
