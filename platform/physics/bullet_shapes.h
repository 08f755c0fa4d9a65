#pragma once
// Bullet shapes for the colliders (private to the Bullet backend).
//
// Sizes are scaled by the object's lossy scale (absolute values). A mesh collider on a
// static object is a triangle mesh of its primitive; on a moving body, or marked convex, it
// is the primitive's convex hull, which is what Bullet can move.

#include <memory>
#include <string>

#include "platform/core/math.h"

class btCollisionShape;
class btTriangleMesh;

namespace rc {

class Collider;

/// What a shape was made from; a different key means the shape must be made again.
struct ShapeKey {
    int kind = -1;
    Vec3 size{0, 0, 0};
    Vec3 scale{1, 1, 1};
    int direction = 1;
    bool hull = false;
    std::string mesh;
    bool operator==(const ShapeKey&) const = default;
};

struct BuiltShape {
    std::unique_ptr<btTriangleMesh> mesh;  // a triangle mesh shape's triangles: outlive it
    std::unique_ptr<btCollisionShape> shape;
};

/// The key of the collider's shape now; `moving` is true for colliders of a rigid body.
ShapeKey shapeKeyOf(const Collider& collider, Vec3 lossyScale, bool moving);
/// Which kind of collider this is (fixed for its life): lets shapeKeyOf skip the type test.
int shapeKindOf(const Collider& collider);
/// As above, for a collider whose kind is already known.
ShapeKey shapeKeyOf(const Collider& collider, int kind, Vec3 lossyScale, bool moving);
/// Whether shapeKeyOf(collider, kind, lossyScale, moving) would equal `key`, without
/// building a key (the backend asks this of every collider at every step).
bool shapeKeyMatches(const Collider& collider, int kind, Vec3 lossyScale, bool moving,
                     const ShapeKey& key);
/// A new Bullet shape for the key.
BuiltShape buildShape(const ShapeKey& key);
/// `shape` made again for the key: the same shape buildShape gives, a box made afresh in the
/// old box's memory. Nothing may use the old shape any more.
void remakeShape(BuiltShape& shape, const ShapeKey& key);

}  // namespace rc
