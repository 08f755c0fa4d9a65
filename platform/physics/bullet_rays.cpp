#include "platform/physics/bullet_rays.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>
#include <limits>

namespace rc {

namespace {

/// The ray from..to against a box of half extents `half` at `pose`: the entry fraction in
/// [0, 1] and the entry face's world normal. A ray that starts inside gives no hit.
bool rayBox(const btVector3& from, const btVector3& to, const btVector3& half,
            const btTransform& pose, float& fraction, btVector3& normal) {
    const btMatrix3x3 toLocal = pose.getBasis().transpose();
    const btVector3 o = toLocal * (from - pose.getOrigin());
    const btVector3 d = toLocal * (to - from);
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {  // runs along this pair of faces: inside the slab or never in
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float near = (-half[i] - o[i]) / d[i];
        float far = (half[i] - o[i]) / d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            face = i;
        }
        exit = std::min(exit, far);
    }
    if (face < 0 || enter > exit || enter < 0 || enter > 1) return false;
    btVector3 n(0, 0, 0);
    n[face] = d[face] > 0 ? -1 : 1;
    normal = pose.getBasis() * n;
    fraction = enter;
    return true;
}

/// The ray from..to against a sphere of `radius` about `center`; no hit from inside.
bool raySphere(const btVector3& from, const btVector3& to, const btVector3& center, float radius,
               float& fraction, btVector3& normal) {
    const btVector3 m = from - center;
    const btVector3 d = to - from;
    const float a = d.dot(d);
    const float b = m.dot(d);
    const float c = m.dot(m) - radius * radius;
    if (c <= 0 || b >= 0 || a == 0) return false;  // inside, or heading away
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    normal = (m + d * t).normalized();
    fraction = t;
    return true;
}

/// Bullet's own test of one shape, for the shapes tested no other way.
bool bulletTest(const btVector3& from, const btVector3& to, const btCollisionShape& shape,
                const btTransform& pose, const btCollisionObject& object, RayHit& hit) {
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    closest.m_closestHitFraction = hit.fraction;
    btTransform f = btTransform::getIdentity(), t = btTransform::getIdentity();
    f.setOrigin(from);
    t.setOrigin(to);
    btCollisionWorld::rayTestSingle(f, t, const_cast<btCollisionObject*>(&object), &shape, pose,
                                    closest);
    if (!closest.hasHit() || !(closest.m_closestHitFraction < hit.fraction)) return false;
    hit.object = &object;
    hit.fraction = closest.m_closestHitFraction;
    hit.normal = closest.m_hitNormalWorld.normalized();
    return true;
}

}  // namespace

bool rayTestShape(const btVector3& from, const btVector3& to, const btCollisionShape& shape,
                  const btTransform& pose, const btCollisionObject& object, RayHit& hit) {
    float fraction = 1;
    btVector3 normal;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            if (!rayBox(from, to, box.getHalfExtentsWithMargin(), pose, fraction, normal))
                return false;
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            if (!raySphere(from, to, pose.getOrigin(), sphere.getRadius(), fraction, normal))
                return false;
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            bool found = false;
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                found |= rayTestShape(from, to, *compound.getChildShape(i),
                                      pose * compound.getChildTransform(i), object, hit);
            return found;
        }
        default:
            return bulletTest(from, to, shape, pose, object, hit);
    }
    if (!(fraction < hit.fraction)) return false;
    hit.object = &object;
    hit.fraction = fraction;
    hit.normal = normal;
    return true;
}

namespace {

/// A ray's walk through the broadphase, set up as btCollisionWorld::rayTest sets it up.
struct Visit : btBroadphaseRayCallback {
    Visit(const btVector3& f, const btVector3& t, const RayFilter& accept)
        : from(f), to(t), filter(accept) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (hit.fraction == 0) return false;
        if (!filter.accepts(*proxy)) return true;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        rayTestShape(from, to, *o->getCollisionShape(), o->getWorldTransform(), *o, hit);
        return true;
    }
    btVector3 from, to;
    const RayFilter& filter;
    RayHit hit;
};

// A gathered box reaches this far past the rays it is gathered for, so the other wheels'
// rays and the next ones usually fall inside it.
constexpr float kGatherReach = 0.75f;
// A ray is answered from the gathered leaves only while it stays this far inside their box:
// a leaf the ray's own test passes then surely overlaps the box, rounding included.
constexpr float kInside = 0.05f;

}  // namespace

RayHit castClosest(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                   const RayFilter& filter) {
    Visit visit(from, to, filter);
    broadphase.rayTest(from, to, visit);
    return visit.hit;
}

NearbyRays::Stamp NearbyRays::stampOf(const btDbvtBroadphase& b) {
    // Within one pass (m_pid) a proxy made raises m_gid, one moved in the dynamic set
    // raises m_updates_call, one moved out of the fixed set or removed lowers a set's
    // count of leaves; only a pass rebuilds or reorders the trees.
    return Stamp{
        &b, b.m_pid, b.m_gid, b.m_updates_call, b.m_sets[0].m_leaves, b.m_sets[1].m_leaves};
}

void NearbyRays::gather(const btDbvtBroadphase& b, const btVector3& lo, const btVector3& hi) {
    boxMin_ = lo - btVector3(kGatherReach, kGatherReach, kGatherReach);
    boxMax_ = hi + btVector3(kGatherReach, kGatherReach, kGatherReach);
    const btDbvtVolume box = btDbvtVolume::FromMM(boxMin_, boxMax_);
    leaves_.clear();
    // The dynamic set, then the fixed one, each depth first taking the second child before
    // the first, as the broadphase's ray walk does: a leaf any ray inside the box reaches
    // comes in the walk's order. A parent's box holds its children's, so a leaf a ray's
    // test passes has every parent passing it too.
    std::vector<const btDbvtNode*>& stack = stack_;
    for (const btDbvt& tree : b.m_sets) {
        if (!tree.m_root) continue;
        stack.assign(1, tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                leaves_.push_back(node);
            }
        }
    }
    stamp_ = stampOf(b);
}

RayHit NearbyRays::castClosest(btBroadphaseInterface& broadphase, const btVector3& from,
                               const btVector3& to, const RayFilter& filter) {
    if (&broadphase != seen_) {  // a vehicle's world keeps its broadphase: asked once
        seen_ = &broadphase;
        dbvt_ = dynamic_cast<btDbvtBroadphase*>(&broadphase);
    }
    btDbvtBroadphase* dbvt = dbvt_;
    if (!dbvt) return rc::castClosest(broadphase, from, to, filter);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    if (!(stampOf(*dbvt) == stamp_)) {
        // Changed since: gather around this ray and the ones cast since the last change,
        // which is about where the rays until the next change will fall.
        btVector3 wideLo = lo, wideHi = hi;
        if (haveRays_) {
            wideLo.setMin(raysMin_);
            wideHi.setMax(raysMax_);
        }
        gather(*dbvt, wideLo, wideHi);
        raysMin_ = lo;
        raysMax_ = hi;
    } else {
        raysMin_.setMin(lo);
        raysMax_.setMax(hi);
        const btVector3 innerMin = boxMin_ + btVector3(kInside, kInside, kInside);
        const btVector3 innerMax = boxMax_ - btVector3(kInside, kInside, kInside);
        const bool fits = lo.x() >= innerMin.x() && lo.y() >= innerMin.y() &&
                          lo.z() >= innerMin.z() && hi.x() <= innerMax.x() &&
                          hi.y() <= innerMax.y() && hi.z() <= innerMax.z();
        if (!fits) gather(*dbvt, raysMin_, raysMax_);
    }
    haveRays_ = true;

    Visit visit(from, to, filter);
    for (const btDbvtNode* leaf : leaves_) {
        // The broadphase's own test of a node against the ray.
        const btVector3 bounds[2] = {leaf->volume.Mins() - btVector3(0, 0, 0),
                                     leaf->volume.Maxs() - btVector3(0, 0, 0)};
        btScalar tmin = 1.f;
        if (btRayAabb2(from, visit.m_rayDirectionInverse, visit.m_signs, bounds, tmin, 0.f,
                       visit.m_lambda_max))
            visit.process(static_cast<const btBroadphaseProxy*>(leaf->data));
    }
    return visit.hit;
}

}  // namespace rc
