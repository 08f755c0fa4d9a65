// The wheel rays' exact tests for boxes and spheres against Bullet's own iterative ray test:
// for rays from every side of posed, rotated and compound shapes, the exact hit is where the
// ray first meets the surface, and Bullet hits there too with the same normal, short of it
// by no more than its tolerance (its cast stops once within about a centimetre; on glancing
// rays and at edges it is looser still, so those are checked only against the geometry);
// the same misses (starting inside, running alongside, stopping short); the same nearest
// object through Bullet's broadphase in a small world; a vehicle's rays answered from the
// leaves gathered around them find what the broadphase's own walk finds, ties included,
// while objects move, come and go between and within the broadphase's passes.

#include "platform/physics/bullet_rays.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rc {
namespace {

// How far before the surface Bullet's ray cast may stop: it stops once its point is within
// sqrt(1e-4) m of the shape as measured at its previous step, which on thin boxes and near
// edges leaves it a few centimetres out.
constexpr float kBulletTolerance = 0.03f;

/// Distance from `p` to a box, sphere or compound of them (0 inside).
float distanceTo(const btCollisionShape& shape, const btTransform& pose, const btVector3& p) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 local = pose.invXform(p);
            btVector3 out(0, 0, 0);
            for (int i = 0; i < 3; ++i) out[i] = std::max(0.0f, std::fabs(local[i]) - half[i]);
            return out.length();
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return std::max(0.0f, (p - pose.getOrigin()).length() -
                                      static_cast<const btSphereShape&>(shape).getRadius());
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCompoundShape&>(shape);
            float best = 1e30f;
            for (int i = 0; i < c.getNumChildShapes(); ++i)
                best = std::min(best,
                                distanceTo(*c.getChildShape(i), pose * c.getChildTransform(i), p));
            return best;
        }
        default:  // a mesh: tested by Bullet's own code on both sides
            return 0;
    }
}

/// Whether `p` on a box face lies within `margin` of one of the face's edges (where Bullet's
/// normal leans between the faces); false for spheres.
bool nearAnEdge(const btCollisionShape& shape, const btTransform& pose, const btVector3& p,
                float margin) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 local = pose.invXform(p);
            int close = 0;
            for (int i = 0; i < 3; ++i) close += half[i] - std::fabs(local[i]) < margin;
            return close >= 2;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {  // of the parts `p` lies on
            const auto& c = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < c.getNumChildShapes(); ++i) {
                const btTransform part = pose * c.getChildTransform(i);
                if (distanceTo(*c.getChildShape(i), part, p) < margin &&
                    nearAnEdge(*c.getChildShape(i), part, p, margin))
                    return true;
            }
            return false;
        }
        default:
            return false;
    }
}

btTransform posed(btVector3 at, btScalar yaw = 0, btScalar pitch = 0, btScalar roll = 0) {
    btQuaternion q;
    q.setEulerZYX(roll, yaw, pitch);
    return btTransform(q, at);
}

/// Bullet's answer for one object, the way btCollisionWorld::rayTest gives it.
RayHit bulletsHit(const btVector3& from, const btVector3& to, const btCollisionObject& o) {
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&o), o.getCollisionShape(),
                                    o.getWorldTransform(), closest);
    RayHit hit;
    if (closest.hasHit()) {
        hit.object = closest.m_collisionObject;
        hit.fraction = closest.m_closestHitFraction;
        hit.normal = closest.m_hitNormalWorld.normalized();
    }
    return hit;
}

RayHit exactHit(const btVector3& from, const btVector3& to, const btCollisionObject& o) {
    RayHit hit;
    rayTestShape(from, to, *o.getCollisionShape(), o.getWorldTransform(), o, hit);
    return hit;
}

struct Shape {
    std::string name;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    btCollisionObject object;
    float reach;  // a radius the shape fits in
};

std::vector<std::unique_ptr<Shape>> shapes() {
    std::vector<std::unique_ptr<Shape>> out;
    auto add = [&](std::string name, btCollisionShape* s, btTransform at, float reach) {
        auto sh = std::make_unique<Shape>();
        sh->name = std::move(name);
        sh->shape.reset(s);
        sh->object.setCollisionShape(s);
        sh->object.setWorldTransform(at);
        sh->reach = reach;
        out.push_back(std::move(sh));
        return out.back().get();
    };
    add("box", new btBoxShape({1, 0.5f, 2}), posed({3, 1, -2}, 0.5f, 0.2f, 0.1f), 2.3f);
    add("thin box", new btBoxShape({1.3f, 0.04f, 0.2f}), posed({0, 0, 0}, 1.1f), 1.4f);
    add("ground", new btBoxShape({200, 0.5f, 200}), posed({0, -0.5f, 0}), 3);
    add("sphere", new btSphereShape(0.7f), posed({0, 2, 0}), 0.7f);
    auto* compound = new btCompoundShape(true);
    Shape* c = add("compound", compound, posed({-4, 1, 5}, 0.3f), 3);
    c->parts.emplace_back(new btBoxShape({1.3f, 0.9f, 3}));
    c->parts.emplace_back(new btSphereShape(0.6f));
    c->parts.emplace_back(new btBoxShape({0.5f, 0.5f, 0.5f}));
    compound->addChildShape(posed({0, 0.9f, 0}), c->parts[0].get());
    compound->addChildShape(posed({0, 2.2f, 1}), c->parts[1].get());
    compound->addChildShape(posed({0.8f, 2.4f, -2}, 0, 0, 0.6f), c->parts[2].get());
    return out;
}

TEST(WheelRayTests, BoxesSpheresAndCompoundsAreHitExactlyAndWhereBulletSaysFromEverySide) {
    const auto all = shapes();
    for (const auto& s : all) {
        SCOPED_TRACE(s->name);
        const btCollisionShape& shape = *s->object.getCollisionShape();
        const btTransform& pose = s->object.getWorldTransform();
        const btVector3 mid = pose.getOrigin();
        int hits = 0, rays = 0, compared = 0;
        // Rays from a ring of points around the shape toward points scattered about its
        // middle: some hit faces square on, some glance, some miss.
        for (int a = 0; a < 24; ++a) {
            for (int e = -3; e <= 3; ++e) {
                const float yaw = a * 0.2618f, pitch = e * 0.45f;
                const btVector3 dir(std::cos(pitch) * std::cos(yaw), std::sin(pitch),
                                    std::cos(pitch) * std::sin(yaw));
                const btVector3 from = mid + dir * (s->reach + 2);
                for (int k = 0; k < 5; ++k) {
                    SCOPED_TRACE(testing::Message() << "ray " << a << "," << e << "," << k);
                    const btVector3 aim = mid + btVector3(0.37f * (k - 2), 0.29f * (k % 3 - 1),
                                                          0.41f * ((k * 7) % 5 - 2)) *
                                                    (s->reach * 0.9f);
                    const btVector3 to = from + (aim - from) * 1.6f;
                    const btVector3 along = (to - from).normalized();
                    const float len = (to - from).length();
                    const RayHit got = exactHit(from, to, s->object);
                    const RayHit want = bulletsHit(from, to, s->object);
                    ++rays;
                    if (distanceTo(shape, pose, from) == 0) {  // starts inside: no hit
                        EXPECT_FALSE(got.object);
                        continue;
                    }

                    // The exact hit is where the ray first meets the surface, with the
                    // surface's outward normal there.
                    if (got.object) {
                        ++hits;
                        const btVector3 at = from.lerp(to, got.fraction);
                        EXPECT_LT(distanceTo(shape, pose, at), 1e-4f);
                        EXPECT_GT(distanceTo(shape, pose, at - along * 1e-3f), 0);
                        if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {  // parts may touch
                            EXPECT_NEAR(distanceTo(shape, pose, at + got.normal * 0.01f), 0.01f,
                                        1e-4f);
                        }
                        EXPECT_LT(got.normal.dot(along), 0);
                    } else {
                        for (int i = 0; i <= 400; ++i)
                            ASSERT_GT(distanceTo(shape, pose, from.lerp(to, i / 400.0f)), 0)
                                << "missed a shape it passes through";
                    }

                    // Bullet agrees where its own cast is sure: faces met square on, away
                    // from the edges. It stops short of the surface by its tolerance.
                    const btVector3 gotAt = from.lerp(to, got.fraction);
                    const btVector3 wantAt = from.lerp(to, want.fraction);
                    const bool gotSure = got.object && -got.normal.dot(along) > 0.5f &&
                                         !nearAnEdge(shape, pose, gotAt, 0.05f);
                    const bool wantSure = want.object && -want.normal.dot(along) > 0.5f &&
                                          !nearAnEdge(shape, pose, wantAt, 0.05f);
                    if (gotSure) {
                        EXPECT_TRUE(want.object) << "Bullet missed it";
                    }
                    if (wantSure) {
                        EXPECT_TRUE(got.object) << "Bullet hit at fraction " << want.fraction;
                    }
                    if (!gotSure || !want.object) continue;
                    ++compared;
                    const float shortBy = (got.fraction - want.fraction) * len;
                    EXPECT_GE(shortBy, -1e-4f);
                    EXPECT_LE(shortBy * -got.normal.dot(along), kBulletTolerance);
                    EXPECT_GT(got.normal.dot(want.normal), 0.99f);
                }
            }
        }
        EXPECT_GT(hits, rays / 10);
        EXPECT_LT(hits, rays);
        EXPECT_GT(compared, hits / 3);
    }
}

TEST(WheelRayTests, RaysThatStartInsideRunAlongsideOrStopShortMissAsInBullet) {
    const auto all = shapes();
    const btCollisionObject& box = all[0]->object;     // half (1, 0.5, 2) at (3, 1, -2), turned
    const btCollisionObject& ground = all[2]->object;  // top face at y = 0
    const btCollisionObject& sphere = all[3]->object;  // r 0.7 at (0, 2, 0)
    const btVector3 boxMid = box.getWorldTransform().getOrigin();
    const btVector3 boxUp = box.getWorldTransform().getBasis().getColumn(1);
    struct Case {
        const char* name;
        const btCollisionObject* object;
        btVector3 from, to;
        bool hits;
    };
    const Case cases[] = {
        {"down onto the ground", &ground, {5, 1, 7}, {5, -1, 7}, true},
        {"stopping short of the ground", &ground, {5, 1, 7}, {5, 0.05f, 7}, false},
        {"starting inside the ground", &ground, {5, -0.2f, 7}, {5, -2, 7}, false},
        {"up from under the ground", &ground, {5, -3, 7}, {5, 1, 7}, true},
        {"alongside the ground, above it", &ground, {-50, 0.01f, 0}, {50, 0.01f, 0}, false},
        {"pointing away from the ground", &ground, {5, 1, 7}, {5, 3, 7}, false},
        {"into the box along its up axis", &box, boxMid + boxUp * 3, boxMid - boxUp * 3, true},
        {"out of the box from its middle", &box, boxMid, boxMid + boxUp * 3, false},
        {"past the box", &box, boxMid + btVector3(0, 4, 0), boxMid + btVector3(6, 4, 0), false},
        {"into the sphere", &sphere, {0, 4, 0}, {0, 0, 0}, true},
        {"grazing past the sphere", &sphere, {0.75f, 4, 0}, {0.75f, 0, 0}, false},
        {"out of the sphere", &sphere, {0, 2, 0}, {0, 5, 0}, false},
        {"short of the sphere", &sphere, {0, 4, 0}, {0, 2.8f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RayHit want = bulletsHit(c.from, c.to, *c.object);
        const RayHit got = exactHit(c.from, c.to, *c.object);
        EXPECT_EQ(want.object != nullptr, c.hits) << "Bullet itself";
        EXPECT_EQ(got.object != nullptr, c.hits);
        if (got.object && want.object) {
            EXPECT_LE(want.fraction, got.fraction + 1e-6f);
            EXPECT_LE((got.fraction - want.fraction) * (c.to - c.from).length(), kBulletTolerance);
        }
    }
    // A hit no nearer than the one already found is not taken.
    RayHit hit;
    ASSERT_TRUE(rayTestShape({5, 1, 7}, {5, -1, 7}, *ground.getCollisionShape(),
                             ground.getWorldTransform(), ground, hit));
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-6f);
    EXPECT_NEAR(hit.normal.y(), 1, 1e-6f);
    EXPECT_FALSE(rayTestShape({5, 1, 7}, {5, -1, 7}, *ground.getCollisionShape(),
                              ground.getWorldTransform(), ground, hit));
}

TEST(WheelRayTests, TheNearestObjectThroughTheBroadphaseIsBulletsOneAndFiltersHold) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    const auto all = shapes();
    for (const auto& s : all) world.addCollisionObject(&s->object);
    // A sensor the rays must pass through, and a mesh they fall back to Bullet for.
    btBoxShape sensorShape({3, 3, 3});
    btCollisionObject sensor;
    sensor.setCollisionShape(&sensorShape);
    sensor.setWorldTransform(posed({0, 1, 0}));
    sensor.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addCollisionObject(&sensor);
    btTriangleMesh tris;
    tris.addTriangle({6, 0.3f, 4}, {10, 0.6f, 4}, {6, 0.3f, 8});
    tris.addTriangle({10, 0.6f, 4}, {10, 0.6f, 8}, {6, 0.3f, 8});
    btBvhTriangleMeshShape ramp(&tris, true);
    btCollisionObject rampObject;
    rampObject.setCollisionShape(&ramp);
    world.addCollisionObject(&rampObject);
    world.updateAabbs();

    struct SolidsOnly : RayFilter {
        bool accepts(const btBroadphaseProxy& p) const override {
            return static_cast<const btCollisionObject*>(p.m_clientObject)->hasContactResponse();
        }
    } filter;
    struct BulletSolidsOnly : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy* p) const override {
            return static_cast<const btCollisionObject*>(p->m_clientObject)->hasContactResponse();
        }
    };
    const std::vector<const btCollisionObject*> solids = [&] {
        std::vector<const btCollisionObject*> out{&rampObject};
        for (const auto& s : all) out.push_back(&s->object);
        return out;
    }();
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            // Wheel rays: nearly straight down, 0.9 m long, from above whatever is there.
            const btVector3 from(-10 + 0.5f * i, 0, -10 + 0.5f * j);
            for (float h : {0.4f, 1.2f, 2.5f, 3.6f}) {
                SCOPED_TRACE(testing::Message() << "ray " << i << "," << j << " from " << h);
                const btVector3 top = from + btVector3(0, h, 0);
                const btVector3 bottom = top - btVector3(0.03f * (i % 3), 0.9f, 0.02f * (j % 4));
                const RayHit got = castClosest(broadphase, top, bottom, filter);
                // The nearest of every solid, tested one by one: the broadphase lost none
                // and the sensor let the ray through.
                RayHit nearest;
                for (const btCollisionObject* o : solids)
                    rayTestShape(top, bottom, *o->getCollisionShape(), o->getWorldTransform(), *o,
                                 nearest);
                ASSERT_EQ(got.object, nearest.object);
                EXPECT_EQ(got.fraction, nearest.fraction);
                hits += got.object != nullptr;

                // Bullet names the same object, a little short of the exact hit, unless
                // its cast is loose (near an edge, the ray's end or a second surface close
                // behind); where it meets a face square on, away from its edges, its hit
                // lies within its tolerance of what it names.
                BulletSolidsOnly want(top, bottom);
                world.rayTest(top, bottom, want);
                if (!want.hasHit()) {
                    if (got.object) {
                        EXPECT_TRUE(nearAnEdge(*got.object->getCollisionShape(),
                                               got.object->getWorldTransform(),
                                               top.lerp(bottom, got.fraction), kBulletTolerance))
                            << "Bullet missed it";
                    }
                    continue;
                }
                const btCollisionObject& named = *want.m_collisionObject;
                const btVector3 at = top.lerp(bottom, want.m_closestHitFraction);
                const bool square =
                    -want.m_hitNormalWorld.normalized().dot((bottom - top).normalized()) > 0.5f;
                if (square &&
                    !nearAnEdge(*named.getCollisionShape(), named.getWorldTransform(), at, 0.05f)) {
                    EXPECT_LT(distanceTo(*named.getCollisionShape(), named.getWorldTransform(), at),
                              kBulletTolerance);
                }
                if (&named != got.object) continue;
                const float shortBy = (got.fraction - want.m_closestHitFraction) * 0.9f;
                EXPECT_LE(shortBy, kBulletTolerance);
                EXPECT_GE(shortBy, -1e-4f);
            }
        }
    }
    EXPECT_GT(hits, 500);
}

// Rays answered from gathered leaves against the broadphase's own walk, hit for hit. The
// ground is a grid of tiles whose tops meet edge to edge, so rays down a seam or a corner
// hit two or four tiles at the same fraction and only the walk's order picks the one named.
TEST(WheelRayTests, RaysFromGatheredLeavesFindWhatTheBroadphaseWalkFinds) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btBoxShape tileShape({0.5f, 0.25f, 0.5f});
    btBoxShape crateShape({0.4f, 0.4f, 0.4f});
    btSphereShape rockShape(0.3f);
    std::vector<std::unique_ptr<btCollisionObject>> tiles, movers;
    for (int i = -6; i <= 6; ++i) {
        for (int j = -6; j <= 6; ++j) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&tileShape);
            o->setWorldTransform(posed(btVector3(i, -0.25f, j)));
            world.addCollisionObject(o.get());
            tiles.push_back(std::move(o));
        }
    }
    auto addMover = [&](btCollisionShape& shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(posed(at, 0.3f));
        world.addCollisionObject(o.get());
        movers.push_back(std::move(o));
    };
    for (int k = 0; k < 6; ++k) {
        btCollisionShape& shape = k % 2 ? static_cast<btCollisionShape&>(crateShape) : rockShape;
        addMover(shape, btVector3(k - 3, 0.4f, 1));
    }
    world.updateAabbs();

    struct Solids : RayFilter {
        bool accepts(const btBroadphaseProxy& p) const override {
            return static_cast<const btCollisionObject*>(p.m_clientObject)->hasContactResponse();
        }
    } filter;
    auto move = [&](btCollisionObject& o, btVector3 to) {
        o.setWorldTransform(posed(to, 0.3f));
        world.updateSingleAabb(&o);
    };
    NearbyRays vehicles[3];
    int ties = 0, hits = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Movers drift, one teleports, and now and then one is removed or one added; a pass
        // of the broadphase runs on most steps, not all.
        for (size_t k = 0; k < movers.size(); ++k) {
            if ((step + static_cast<int>(k)) % 4 == 0) continue;  // some rest: they go fixed
            const float t = 0.1f * step + static_cast<float>(k);
            move(*movers[k], btVector3(3 * std::sin(t), 0.35f, 3 * std::cos(1.3f * t)));
        }
        if (step % 7 == 3) move(*movers[step % movers.size()], btVector3(-5, 0.4f, 5));
        if (step % 11 == 5) {
            world.removeCollisionObject(movers.back().get());
            movers.pop_back();
        }
        if (step % 9 == 4) addMover(crateShape, btVector3(0.5f, 0.4f, 0.5f));
        if (step % 5 != 2) world.performDiscreteCollisionDetection();

        for (int v = 0; v < 3; ++v) {
            // Four wheels about a centre that wanders over the seams; the last vehicle's
            // fourth wheel is far off, out of the box gathered for the other three.
            const btVector3 centre(0.5f * ((step + 3 * v) % 9 - 4), 0,
                                   0.5f * ((2 * step + v) % 7 - 3));
            for (int w = 0; w < 4; ++w) {
                btVector3 top =
                    centre + btVector3(w % 2 ? 1.0f : -1.0f, 0.6f, w < 2 ? 1.5f : -1.5f);
                if (v == 2 && w == 3) top += btVector3(4, 0, -4);
                const btVector3 bottom = top - btVector3(0, 0.9f, 0);
                if (v == 1 && w == 2 && !movers.empty())
                    move(*movers[0], top - btVector3(0, 0.5f, 0));
                SCOPED_TRACE(testing::Message() << "vehicle " << v << " wheel " << w);
                const RayHit want = castClosest(broadphase, top, bottom, filter);
                const RayHit got = vehicles[v].castClosest(broadphase, top, bottom, filter);
                ASSERT_EQ(got.object, want.object);
                EXPECT_EQ(got.fraction, want.fraction);
                EXPECT_EQ(got.normal, want.normal);
                if (!want.object) continue;
                ++hits;
                int level = 0;  // objects hit exactly as near as the one named
                for (const auto& t : tiles) {
                    RayHit own;
                    if (rayTestShape(top, bottom, *t->getCollisionShape(), t->getWorldTransform(),
                                     *t, own) &&
                        own.fraction == want.fraction)
                        ++level;
                }
                ties += level > 1;
            }
        }
    }
    EXPECT_GT(ties, 20) << "the rays should meet tiles edge to edge";
    EXPECT_GT(hits, 500);
}

}  // namespace
}  // namespace rc
