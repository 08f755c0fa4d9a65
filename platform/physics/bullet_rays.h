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

class btBroadphaseInterface;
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

}  // namespace rc
