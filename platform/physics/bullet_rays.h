#pragma once
// Ray tests for the wheel rays (private to the Bullet backend). Boxes and spheres, alone or
// in a compound, are tested exactly (a slab test, a quadratic) instead of by Bullet's
// iterative convex cast; every other shape falls back to Bullet's own test. Candidates come
// from Bullet's broadphase, as for btCollisionWorld::rayTest.
//
// The results are Bullet's up to its cast's tolerance: the nearest hit strictly nearer than
// any found before it; a ray that starts inside a shape, or runs along and outside it, does
// not hit it; the normal is the face's (the sphere's radius) through the hit point, against
// the ray.

#include <LinearMath/btTransform.h>

#include <vector>

class btBroadphaseInterface;
struct btDbvtBroadphase;
struct btDbvtNode;
class btBroadphaseProxy;
class btCollisionObject;
class btCollisionShape;

namespace rc {

/// The nearest hit of a ray from `from` to `to`.
struct RayHit {
    const btCollisionObject* object = nullptr;  ///< nullptr: no hit
    float fraction = 1;                         ///< of the way from `from` to `to`
    btVector3 normal{0, 0, 0};                  ///< unit, world space
};

/// Tests `shape` posed at `pose` (belonging to `object`): true, with `hit` set, for a hit
/// strictly nearer than hit.fraction.
bool rayTestShape(const btVector3& from, const btVector3& to, const btCollisionShape& shape,
                  const btTransform& pose, const btCollisionObject& object, RayHit& hit);

/// Which of the objects the broadphase finds along a ray take part.
class RayFilter {
public:
    virtual ~RayFilter() = default;
    virtual bool accepts(const btBroadphaseProxy& proxy) const = 0;
};

/// The nearest hit among the objects along the ray that `filter` accepts.
RayHit castClosest(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                   const RayFilter& filter);

/// castClosest for the rays of one vehicle's wheels, which all fall near each other between
/// two changes of the broadphase: the broadphase's leaves around the rays are gathered once
/// (in the order its own walk meets them) and each ray tests only those, so it reaches the
/// same objects in the same order and finds the same hit. The leaves are gathered again
/// whenever a proxy was made, moved or removed or the broadphase ran a pass since, and when
/// a ray leaves the box they were gathered in. Another kind of broadphase is walked as
/// castClosest does.
class NearbyRays {
public:
    RayHit castClosest(btBroadphaseInterface& broadphase, const btVector3& from,
                       const btVector3& to, const RayFilter& filter);

private:
    // What tells a btDbvtBroadphase unchanged: each change to its trees moves one of these.
    struct Stamp {
        const btDbvtBroadphase* broadphase = nullptr;
        int pass = 0, made = 0;
        unsigned moves = 0;
        int dynamicLeaves = 0, fixedLeaves = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const btDbvtBroadphase& broadphase);
    void gather(const btDbvtBroadphase& broadphase, const btVector3& lo, const btVector3& hi);

    const btBroadphaseInterface* seen_ = nullptr;  // the broadphase last cast through
    btDbvtBroadphase* dbvt_ = nullptr;             // it as a btDbvtBroadphase, if it is one
    Stamp stamp_;
    btVector3 boxMin_{0, 0, 0}, boxMax_{0, 0, 0};    // the leaves overlap this box
    btVector3 raysMin_{0, 0, 0}, raysMax_{0, 0, 0};  // the rays cast since the last change
    bool haveRays_ = false;
    std::vector<const btDbvtNode*> leaves_;  // in the order the broadphase's walk meets them
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace rc
