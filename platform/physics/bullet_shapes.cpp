/*
 * Turns colliders into Bullet collision shapes in two steps. A collider, its world scale and
 * whether it moves are first reduced to a ShapeKey, and a shape is then built from that key alone,
 * so equal keys give equal shapes. A caller holding a key can ask whether a collider still matches
 * it, and remake the shape when it does not. The kind number found by the dynamic casts steers the
 * later static casts, so it must belong to the same collider.
 */
#include "platform/physics/bullet_shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

// The primitives match the renderer's: a box, cylinder (axis y), sphere and capsule centred
// on the origin and spanning `size`; a plane in x-z at y = 0.

namespace rc {

namespace {
// A collider of kind kBare gets a key of kind kBox, so shapeKeyOf puts only the first four in a
// key.
enum Kind { kBox, kSphere, kCapsule, kMesh, kBare };  // kBare only names a collider kind
constexpr int kSegments = 16;

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

/// Vertices of a primitive of the given size, as triangles (three per face).
std::vector<Vec3> primitiveTriangles(const std::string& mesh, Vec3 s) {
    // A name that matches no branch below ends as the box at the bottom. buildShape handles "box"
    // itself, so those faces serve other names.
    std::vector<Vec3> t;
    const Vec3 h = s * 0.5f;
    // Appended one by one: g++ 12 warns falsely (-Wstringop-overflow) on inserting a list
    // into an empty vector.
    auto add = [&](std::initializer_list<Vec3> vs) {
        for (const Vec3& v : vs) t.push_back(v);
    };
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) { add({a, b, c, a, c, d}); };
    if (mesh == "plane") {
        quad({-h.x, 0, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z});
        return t;
    }
    if (mesh == "cylinder" || mesh == "capsule" || mesh == "sphere") {
        // A cylinder; the sphere and capsule are rings stacked along y.
        const int rings = mesh == "cylinder" ? 1 : 8;
        // Rings run from -h.y to +h.y. With 8 rings, ring 0 has f = -1 and r = 0 (a pole), ring 2
        // has f = -0.5 and r = 0.866, ring 4 has r = 1. Segment 16 comes round to segment 0, which
        // closes the side.
        auto point = [&](int ring, int seg) {
            const float a = 2 * 3.14159265f * static_cast<float>(seg) / kSegments;
            float y = -h.y + s.y * static_cast<float>(ring) / static_cast<float>(rings);
            float r = 1;
            if (mesh != "cylinder") {
                const float f = static_cast<float>(ring) / static_cast<float>(rings) * 2 - 1;
                // The max keeps rounding from handing sqrt a negative number.
                r = std::sqrt(std::max(0.0f, 1 - f * f));
            }
            return Vec3(std::cos(a) * h.x * r, y, std::sin(a) * h.z * r);
        };
        // Where a ring has shrunk to a pole, one of each quad's two triangles has no area.
        for (int ring = 0; ring < rings; ++ring)
            for (int seg = 0; seg < kSegments; ++seg)
                quad(point(ring, seg), point(ring + 1, seg), point(ring + 1, seg + 1),
                     point(ring, seg + 1));
        // Each cap is a fan of 14 triangles from segment 0. The two run in opposite order so that
        // both face outwards.
        if (mesh == "cylinder")
            for (int seg = 1; seg + 1 < kSegments; ++seg) {
                add({point(0, 0), point(0, seg), point(0, seg + 1)});
                add({point(1, 0), point(1, seg + 1), point(1, seg)});
            }
        return t;
    }
    // box
    quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z});
    quad({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});
    quad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});
    quad({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});
    quad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z});
    quad({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    return t;
}

/// Bullet refuses zero-sized shapes; a flat plane still needs some thickness for a hull.
float atLeast(float v) {
    return std::max(v, 0.001f);
}
}  // namespace

int shapeKindOf(const Collider& collider) {
    if (dynamic_cast<const BoxCollider*>(&collider)) return kBox;
    if (dynamic_cast<const SphereCollider*>(&collider)) return kSphere;
    if (dynamic_cast<const CapsuleCollider*>(&collider)) return kCapsule;
    if (dynamic_cast<const MeshCollider*>(&collider)) return kMesh;
    return kBare;
}

ShapeKey shapeKeyOf(const Collider& collider, Vec3 lossyScale, bool moving) {
    return shapeKeyOf(collider, shapeKindOf(collider), lossyScale, moving);
}

// Sizes and scale enter as absolute values, so scales (-2, 1, 1) and (2, 1, 1) share a key.
ShapeKey shapeKeyOf(const Collider& collider, int kind, Vec3 lossyScale, bool moving) {
    ShapeKey k;
    k.scale = glm::abs(lossyScale);
    switch (kind) {
        case kBox:
            k.kind = kBox;
            k.size = glm::abs(static_cast<const BoxCollider&>(collider).size());
            break;
        case kSphere:
            k.kind = kSphere;
            k.size = Vec3(std::fabs(static_cast<const SphereCollider&>(collider).radius()));
            break;
        case kCapsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            k.kind = kCapsule;
            k.size = Vec3(std::fabs(capsule.radius()), std::fabs(capsule.height()), 0);
            // buildShape indexes the scale with this, so anything outside 0 to 2 becomes 1, the y
            // axis.
            k.direction =
                capsule.direction() < 0 || capsule.direction() > 2 ? 1 : capsule.direction();
            break;
        }
        case kMesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            k.kind = kMesh;
            k.size = glm::abs(mesh.size());
            k.mesh = mesh.mesh();
            // Bullet's triangle mesh shape is meant for bodies that stay put, so a moving mesh
            // becomes a hull whatever its convex flag says.
            k.hull = moving || mesh.convex();
            break;
        }
        default:
            k.kind = kBox;  // a bare Collider: a unit box
            k.size = Vec3(1);
    }
    return k;
}

// Answers as comparing with a fresh shapeKeyOf would, but builds a key only for the kinds left to
// the default case. A field that shapeKeyOf starts to fill must be compared here too.
bool shapeKeyMatches(const Collider& collider, int kind, Vec3 lossyScale, bool moving,
                     const ShapeKey& key) {
    if (key.scale != glm::abs(lossyScale)) return false;
    switch (kind) {
        case kBox:
            return key.kind == kBox &&
                   key.size == glm::abs(static_cast<const BoxCollider&>(collider).size());
        case kSphere:
            return key.kind == kSphere &&
                   key.size ==
                       Vec3(std::fabs(static_cast<const SphereCollider&>(collider).radius()));
        case kMesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            return key.kind == kMesh && key.size == glm::abs(mesh.size()) &&
                   key.hull == (moving || mesh.convex()) && key.mesh == mesh.mesh() &&
                   key.direction == 1;
        }
        case kBare:
            return key.kind == kBox && key.size == Vec3(1) && key.direction == 1 && !key.hull &&
                   key.mesh.empty();
        default:
            return key == shapeKeyOf(collider, kind, lossyScale, moving);
    }
}

namespace {
/// The half extents of a key's box, or nothing if its shape is not a box.
std::optional<btVector3> boxHalves(const ShapeKey& k) {
    if (k.kind == kSphere || k.kind == kCapsule || (k.kind == kMesh && k.mesh != "box"))
        return std::nullopt;
    // The floor applies to half extents: size (2, 0, 1) at scale (1, 1, 3) gives (1, 0.001, 1.5).
    return bt(glm::max(k.size * k.scale * 0.5f, Vec3(0.001f)));
}
}  // namespace

// A box replaced by a box is rebuilt in the same memory, so pointers to the shape stay good. The
// exact typeid test matters, because the storage must have been made for a btBoxShape and nothing
// derived from it.
void remakeShape(BuiltShape& shape, const ShapeKey& key) {
    const std::optional<btVector3> halves = boxHalves(key);
    if (halves && shape.shape && !shape.mesh && typeid(*shape.shape) == typeid(btBoxShape)) {
        btCollisionShape* at = shape.shape.get();
        static_cast<btBoxShape*>(at)->~btBoxShape();
        new (at) btBoxShape(*halves);
        return;
    }
    // Any other change yields a shape at a new address, so whoever points at the old one must be
    // given the new one.
    shape = buildShape(key);
}

BuiltShape buildShape(const ShapeKey& k) {
    BuiltShape out;
    const Vec3 s = k.scale;
    switch (k.kind) {
        case kSphere: {
            // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // gives 1.5.
            const float r = k.size.x * std::max({s.x, s.y, s.z});
            out.shape = std::make_unique<btSphereShape>(atLeast(r));
            break;
        }
        case kCapsule: {
            const int along = k.direction;
            // Bullet's capsule height runs between the cap centres, hence the two radii taken off.
            // Radius 0.5 and height 2 along y at scale (1, 2, 3) give r = 1.5 and body = 4 - 3 =
            // 1. A height under two radii leaves body 0, a sphere.
            const float axisScale = s[along];
            const float radiusScale = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
            const float r = atLeast(k.size.x * radiusScale);
            const float body = std::max(0.0f, k.size.y * axisScale - 2 * r);
            if (along == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, body);
            else if (along == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(r, body);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, body);
            break;
        }
        case kMesh: {
            const Vec3 size = k.size * s;
            if (k.mesh == "box") {
                out.shape = std::make_unique<btBoxShape>(*boxHalves(k));
                break;
            }
            const std::vector<Vec3> tris = primitiveTriangles(k.mesh, size);
            if (k.hull) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds update, so recalcLocalAabb must follow the
                // last point.
                for (const Vec3& v : tris) hull->addPoint(bt(v), false);
                // A plane's corners are coplanar; a point just below them gives the hull some
                // volume.
                if (k.mesh == "plane") hull->addPoint(btVector3(0, -0.01f, 0), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(0.01f);  // a hull's margin lies outside its points
                out.shape = std::move(hull);
            } else {
                // The Bullet shape refers to this triangle mesh without copying it, so BuiltShape
                // keeps both and the mesh must outlive the shape.
                out.mesh = std::make_unique<btTriangleMesh>();
                for (size_t i = 0; i + 2 < tris.size(); i += 3)
                    out.mesh->addTriangle(bt(tris[i]), bt(tris[i + 1]), bt(tris[i + 2]), true);
                out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
            }
            break;
        }
        default:
            out.shape = std::make_unique<btBoxShape>(*boxHalves(k));
            break;
    }
    return out;
}

}  // namespace rc
