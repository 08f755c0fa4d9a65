#include "platform/physics/bullet_backend.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_rays.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/walker_controller.h"

// Invariants:
//  - An Entry exists for every collider that joined and has not left; its Collider pointer
//    is good until colliderLeft, which the collider sends before it can be freed.
//  - Bodies hold their Rigidbody weakly: a rigid body component may be destroyed while its
//    colliders live on; the body is then dropped at the next step.
//  - Everything is walked in a fixed order (colliders by serial, bodies and walkers by
//    arrival), so the same scene and inputs give the same Bullet calls: bit-identical runs.

namespace rc {

namespace {
// Broadphase groups. A pair needs (group0 & mask1) && (group1 & mask0).
constexpr int kStatic = 1 << 0;      // colliders without a rigid body
constexpr int kMoving = 1 << 1;      // rigid bodies and the triggers riding on them
constexpr int kWalkerBody = 1 << 2;  // the walker's own body: the character ignores it
constexpr int kTrigger = 1 << 3;     // no contact response
constexpr int kCharacter = 1 << 4;   // the walker's character

constexpr int kTagEntry = 1, kTagBody = 2, kTagCharacter = 3;  // btCollisionObject user index
constexpr float kTouch = 0.01f;   // metres two solids may stand apart and still touch
constexpr float kHoldBrake = 60;  // m/s^2 of braking a vehicle without a driver holds

// A body (with everything it rests on or against) slower than these for kRestBeforeSleep
// seconds sleeps: Bullet leaves it out of the steps until something wakes it.
constexpr float kSleepSpeed = 0.1f;       // m/s
constexpr float kSleepTurn = 0.1f;        // rad/s
constexpr float kRestBeforeSleep = 0.5f;  // s
constexpr float kWakeMargin = 0.1f;       // metres around a changed collider that wake
constexpr float kNeverMoving = 1e10f;     // a sleeping threshold no velocity reaches

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 rcv(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat rcq(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform pose(Vec3 p, Quat q) {
    return btTransform(bt(q), bt(p));
}

// How far a part may stand from the pose its body's compound holds before it is moved:
// well above the rounding of a pose read back through a body some hundred metres out,
// well below anything seen or felt.
constexpr float kStillPart = 1e-4f;      // metres
constexpr float kStillPartTurn = 1e-5f;  // quaternion components (about 0.001 degrees)

bool samePartPose(Vec3 p, Quat q, Vec3 oldP, Quat oldQ) {
    const Vec3 d = glm::abs(p - oldP);  // NaN (no pose yet) compares false: a change
    if (!(d.x < kStillPart && d.y < kStillPart && d.z < kStillPart)) return false;
    const glm::vec4 a(q.x, q.y, q.z, q.w), o(oldQ.x, oldQ.y, oldQ.z, oldQ.w);
    const glm::vec4 same = glm::abs(a - o), flipped = glm::abs(a + o);  // q and -q turn alike
    auto below = [](glm::vec4 v) {
        return v.x < kStillPartTurn && v.y < kStillPartTurn && v.z < kStillPartTurn &&
               v.w < kStillPartTurn;
    };
    return below(same) || below(flipped);
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}
/// Now, when the steps are timed; reading the clock is not free at every step.
Clock::time_point nowIf(bool timed) {
    return timed ? Clock::now() : Clock::time_point{};
}
}  // namespace

struct Body;

struct Entry {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's object's, for its whole life
    uint64_t serial = 0;
    Body* body = nullptr;     // the rigid body it belongs to, if any
    bool solidChild = false;  // part of the body's compound (else its own object)
    int child = -1;           // index in the compound
    bool trigger = false;
    int kind = -1;  // shapeKindOf the collider
    ShapeKey key;
    BuiltShape shape;
    // What the last look at the collider saw; while these hold, its body, scale and pose
    // are as they were and the look is skipped.
    uint64_t seenVersion = 0;   // the collider's world version its body and scale were read at
    uint64_t seenBodies = 0;    // Rigidbody::madeCount() then
    Vec3 scale{1, 1, 1};        // its lossy scale then
    uint64_t posedVersion = 0;  // the world version e.pos / e.rot were computed at
    Vec3 posedCenter{NAN};      // and the collider's center then
    std::unique_ptr<btCollisionObject> object;  // statics and every trigger
    Vec3 pos{NAN};                              // last pose given to Bullet
    Quat rot{1, 0, 0, 0};
};

struct Vehicle;

struct Body {
    std::weak_ptr<Component> owner;  // the Rigidbody
    Rigidbody* rb = nullptr;
    Object* object = nullptr;
    uint64_t order = 0;
    int group = kMoving;
    std::vector<Entry*> solids;  // by serial
    int riders = 0;              // triggers riding on it
    bool dirty = true;           // compound needs rebuilding
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool kinematic = false;
    float mass = 0;
    bool gravity = true;
    Vec3 pos{NAN};
    Quat rot{1, 0, 0, 0};
    uint64_t posedVersion = 0;  // the object's world version pos / rot were read at
    Vec3 vel{0}, angVel{0};
    bool restWritten = false;  // asleep, and its resting pose written back since
    std::unique_ptr<Vehicle> vehicle;
    // The object's driving controller as last looked up, and DrivingController::madeCount()
    // then: looked up again only when one was made or this one went away.
    std::weak_ptr<Component> driver;
    uint64_t seenDrivers = 0;
};

/// Wheel rays hit solid things other than the chassis itself and the walker's character.
class WheelRays : public btVehicleRaycaster, private RayFilter {
public:
    WheelRays(btDynamicsWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        const RayHit hit = castClosest(*world_.getBroadphase(), from, to, *this);
        if (!hit.object) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, hit.fraction);
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);
    }

private:
    bool accepts(const btBroadphaseProxy& proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (o == &chassis_ || !o->hasContactResponse()) return false;
        return !(proxy.m_collisionFilterGroup & (kCharacter | kTrigger));
    }

    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

/// A raycast vehicle whose wheels rest while its chassis sleeps: the rays would find what
/// they found last, and a sleeping chassis is not moved.
class ParkableVehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, dt);
    }
};

struct Vehicle {
    std::unique_ptr<WheelRays> rays;
    std::unique_ptr<ParkableVehicle> vehicle;
    std::weak_ptr<Component> controller;
    float reach = 0;  // metres the wheel rays reach beyond the chassis
};

struct Walker {
    WalkerController* walker = nullptr;
    std::weak_ptr<Component> ref;
    uint64_t order = 0;
    std::unique_ptr<btCapsuleShapeZ> shape;
    std::unique_ptr<btPairCachingGhostObject> ghost;
    std::unique_ptr<btKinematicCharacterController> character;
    Vec3 pos{NAN};
};

/// A dynamics world whose next detection can be skipped: after each step the backend runs
/// detection at the final poses itself, so when nothing was moved from outside since, the
/// step's own detection would only repeat it.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool skipNextDetection = false;
    void performDiscreteCollisionDetection() override {
        if (skipNextDetection) {
            skipNextDetection = false;
            return;
        }
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    }
};

/// Pairs only what may report or push: different bodies, layers that pair, both taking part.
struct PairFilter : btOverlapFilterCallback {
    PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Body* b0 = bodyOf(o0);
        const Body* b1 = bodyOf(o1);
        if (b0 && b0 == b1) return false;
        return layersPair(o0, o1);
    }
    /// Some collider on one side has a layer that pairs with some collider on the other.
    bool layersPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
        uint32_t l0 = layersOf(o0), l1 = layersOf(o1);
        if (l0 == ~0u || l1 == ~0u) return true;
        for (int a = 0; a < 32; ++a) {
            if (!((l0 >> a) & 1u)) continue;
            for (int b = 0; b < 32; ++b)
                if (((l1 >> b) & 1u) && world->layers().collides(a, b)) return true;
        }
        return false;
    }
    static uint32_t layersOf(const btCollisionObject* o) {
        auto bit = [](const Entry* e) {
            const int l = e->collider->layer;
            return l >= 0 && l < 32 ? uint32_t{1} << l : uint32_t{1};
        };
        if (o->getUserIndex() == kTagEntry)
            return bit(static_cast<const Entry*>(o->getUserPointer()));
        if (o->getUserIndex() != kTagBody) return ~0u;  // the walker's character
        uint32_t mask = 0;
        for (const Entry* e : static_cast<const Body*>(o->getUserPointer())->solids) mask |= bit(e);
        return mask ? mask : ~0u;
    }
    static const Body* bodyOf(const btCollisionObject* o) {
        if (o->getUserIndex() == kTagBody) return static_cast<const Body*>(o->getUserPointer());
        if (o->getUserIndex() == kTagEntry)
            return static_cast<const Entry*>(o->getUserPointer())->body;
        return nullptr;
    }
};

struct BulletBackend::Impl {
    explicit Impl(PhysicsWorld& w) : physics(w) {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        filter.world = &w;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(bt(gravity));
        // Sleeping bodies keep their boxes; statics are placed by hand when they move.
        world.setForceUpdateAllAabbs(false);
        // Bullet keeps the rest before sleep in one setting for the process: every world
        // here uses the same.
        gDeactivationTime = kRestBeforeSleep;
    }
    ~Impl() { clear(); }

    /// Bullet's pools start at 4,096 contact manifolds and pair algorithms, some 4 MB that
    /// every new world allocates and threads a free list through. A mission's world holds a
    /// few hundred pairs at most; past the pools Bullet allocates from the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    PhysicsWorld& physics;
    Vec3 gravity{0, -9.81f, 0};
    btGhostPairCallback ghostPairs;  // outlives the world and its pair cache
    PairFilter filter;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unordered_map<const Collider*, std::unique_ptr<Entry>> entries;
    std::vector<Entry*> order;  // by serial
    bool orderDirty = false;
    std::unordered_map<const Rigidbody*, std::unique_ptr<Body>> bodies;
    std::vector<Body*> bodyOrder;
    uint64_t nextOrder = 0;
    std::vector<std::unique_ptr<Walker>> walkers;
    bool moved = true;                  // something moved from outside since the last detection
    bool clearing = false;              // the scene is going: nothing is woken
    std::vector<Entry*> awakeTriggers;  // triggers placed this step, awake for it

    bool timed = false;
    Timing timing;

    // ---- entries -----------------------------------------------------------------------

    void join(Collider& c) {
        auto& slot = entries[&c];
        if (slot) return;
        slot = std::make_unique<Entry>();
        slot->collider = &c;
        slot->serial = c.serial();
        slot->kind = shapeKindOf(c);
        slot->transform = &c.object().transform();
        order.push_back(slot.get());
        orderDirty = true;
    }

    void leave(const Collider& c) {
        auto it = entries.find(&c);
        if (it == entries.end()) return;
        Entry* e = it->second.get();
        detach(*e);
        std::erase(order, e);
        entries.erase(it);
        moved = true;
    }

    /// Takes the entry out of Bullet and off its body.
    void detach(Entry& e) {
        if (e.object) {
            const btBroadphaseProxy* box = e.object->getBroadphaseHandle();
            const btVector3 lo = box->m_aabbMin, hi = box->m_aabbMax;
            world.removeCollisionObject(e.object.get());
            e.object.reset();
            if (e.trigger)
                std::erase(awakeTriggers, &e);
            else if (!e.body)
                wakeAround(lo, hi);  // what rested on it falls
        }
        if (Body* b = e.body) {
            if (e.solidChild) {
                std::erase(b->solids, &e);
                b->dirty = true;
            } else {
                --b->riders;
            }
        }
        e.body = nullptr;
        e.solidChild = false;
        e.child = -1;
        e.pos = Vec3(NAN);
        e.seenVersion = e.posedVersion = 0;
        moved = true;
    }

    /// Puts the entry into Bullet as what it is now.
    void attach(Entry& e, Body* b) {
        Collider& c = *e.collider;
        e.trigger = c.isTrigger;
        e.body = b;
        if (b && !e.trigger) {
            e.solidChild = true;
            b->solids.insert(std::upper_bound(b->solids.begin(), b->solids.end(), &e,
                                              [](const Entry* l, const Entry* r) {
                                                  return l->serial < r->serial;
                                              }),
                             &e);
            b->dirty = true;
            return;
        }
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.shape.get());
        e.object->setUserIndex(kTagEntry);
        e.object->setUserPointer(&e);
        int flags =
            b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        // Riders are awake in the steps they move in (see step), statics in the steps they
        // are placed in (see placedStatic).
        e.object->setActivationState(b ? ACTIVE_TAG : ISLAND_SLEEPING);
        placeOwn(e);
        int group, mask;
        if (b) {
            ++b->riders;
            group = kMoving | kTrigger;  // only triggers ride on a body on their own
            mask = kStatic | kMoving | kWalkerBody;
        } else if (e.trigger) {
            group = kStatic | kTrigger;
            mask = kMoving | kWalkerBody;
        } else {
            group = kStatic;
            mask = kMoving | kWalkerBody | kCharacter;
        }
        world.addCollisionObject(e.object.get(), group, mask);
        if (!b) placedStatic(e, nullptr);
    }

    /// A static collider came or moved (from `before`, if it was there): a trigger is awake
    /// for this step so that it finds what sleeps inside it; a solid wakes what it now
    /// meets or met, which may rest on it or be pushed by it.
    void placedStatic(Entry& e, const btVector3* before) {
        const btBroadphaseProxy* box = e.object->getBroadphaseHandle();
        if (e.trigger) {
            if (e.object->getActivationState() != ACTIVE_TAG) {
                e.object->forceActivationState(ACTIVE_TAG);
                awakeTriggers.push_back(&e);
            }
            return;
        }
        btVector3 lo = box->m_aabbMin, hi = box->m_aabbMax;
        if (before) {
            lo.setMin(before[0]);
            hi.setMax(before[1]);
        }
        wakeAround(lo, hi);
    }

    /// The pose of an entry's own object from its collider's object; true if it changed.
    bool placeOwn(Entry& e) {
        const Transform& t = e.collider->transform();
        const Vec3 p = t.transformPoint(e.collider->center);
        const Quat q = t.rotation();
        if (p == e.pos && q == e.rot) return false;
        e.pos = p;
        e.rot = q;
        e.object->setWorldTransform(pose(p, q));
        e.object->setInterpolationWorldTransform(pose(p, q));
        return true;
    }

    /// An entry's pose relative to its body's object; true if it changed. Worked out again
    /// through a body that moved, a still part comes out the same only up to rounding: a
    /// change below kStillPart is none, so the compound and the detection are left alone.
    /// The pose given to Bullet then lags the part by less than that, never more.
    bool localPose(Entry& e, const Body& b) {
        const Transform& t = e.collider->transform();
        const Quat inv = glm::inverse(b.object->transform().rotation());
        const Vec3 p =
            inv * (t.transformPoint(e.collider->center) - b.object->transform().position());
        const Quat q = inv * t.rotation();
        if (samePartPose(p, q, e.pos, e.rot)) return false;
        e.pos = p;
        e.rot = q;
        return true;
    }

    Body& bodyFor(Rigidbody& rb) {
        if (auto it = bodies.find(&rb); it != bodies.end() && it->second->owner.lock().get() != &rb)
            removeBody(*it->second);  // a new body where a freed one was
        auto& slot = bodies[&rb];
        if (!slot) {
            slot = std::make_unique<Body>();
            slot->owner = rb.weak_from_this();
            slot->rb = &rb;
            slot->object = &rb.object();
            slot->order = nextOrder++;
            slot->group = rb.object().getComponent<WalkerController>() ? kWalkerBody : kMoving;
            bodyOrder.push_back(slot.get());
        }
        return *slot;
    }

    void refreshEntries() {
        if (orderDirty) {
            std::sort(order.begin(), order.end(),
                      [](const Entry* l, const Entry* r) { return l->serial < r->serial; });
            orderDirty = false;
        }
        const uint64_t made = Rigidbody::madeCount();
        for (size_t i = 0; i < order.size(); ++i) {
            // Most colliders are only checked here: fetch the next ones while this one is.
            if (i + 8 < order.size()) __builtin_prefetch(order[i + 8]);
            if (i + 4 < order.size()) {
                __builtin_prefetch(order[i + 4]->collider);
                __builtin_prefetch(order[i + 4]->transform);
            }
            Entry* e = order[i];
            Collider& c = *e->collider;
            const uint64_t version = e->transform->worldVersion();
            const bool placed = e->object || e->solidChild;
            // The body a collider belongs to changes only with its chain of parents (seen in
            // the world version), a new rigid body, or its body going away.
            Body* b = e->body;
            if (!placed || version != e->seenVersion || made != e->seenBodies ||
                (b && (b->owner.expired() || b->rb->isDestroyed()))) {
                Rigidbody* rb = c.attachedRigidbody();
                if (!(b && rb == b->rb && !b->owner.expired() && !rb->isDestroyed()))
                    b = rb ? &bodyFor(*rb) : nullptr;
                e->scale = c.transform().lossyScale();
                e->seenVersion = version;
                e->seenBodies = made;
            }
            const bool sameShape = shapeKeyMatches(c, e->kind, e->scale, b != nullptr, e->key);
            if (!placed || b != e->body || c.isTrigger != e->trigger || !sameShape) {
                detach(*e);
                if (!sameShape || !e->shape.shape) {
                    e->key = shapeKeyOf(c, e->kind, e->scale, b != nullptr);
                    e->shape = buildShape(e->key);
                }
                attach(*e, b);
                e->seenVersion = version;
                e->seenBodies = made;
            }
            // A pose is worked out again only when the chain or the collider's center moved.
            const bool posed = e->posedVersion == version && e->posedCenter == c.center;
            if (e->solidChild) {
                if (!posed && localPose(*e, *e->body) && e->child >= 0 && !e->body->dirty) {
                    e->body->compound->updateChildTransform(e->child, pose(e->pos, e->rot), true);
                    // A part moved (a bed tips, a blade lifts): the body wakes, and so
                    // does what rested on the part where it was.
                    if (e->body->inWorld) {
                        const btBroadphaseProxy* box = e->body->body->getBroadphaseHandle();
                        wakeAround(box->m_aabbMin, box->m_aabbMax);
                    }
                    wake(*e->body);
                    moved = true;
                }
            } else if (!e->body && !posed && placeOwn(*e)) {
                const btBroadphaseProxy* box = e->object->getBroadphaseHandle();
                const btVector3 before[2] = {box->m_aabbMin, box->m_aabbMax};
                world.updateSingleAabb(e->object.get());
                placedStatic(*e, before);
                moved = true;
            }
            if (!e->body || e->solidChild) {
                e->posedVersion = version;
                e->posedCenter = c.center;
            }
        }
    }

    // ---- bodies ------------------------------------------------------------------------

    void dropBody(Body& b) {
        dropVehicle(b);
        if (b.inWorld) leaveWorld(b);
        b.body.reset();
        b.motion.reset();
        b.compound.reset();
        moved = true;
    }

    void removeBody(Body& b) {
        for (Entry* e : order)
            if (e->body == &b) detach(*e);
        dropBody(b);
        std::erase(bodyOrder, &b);
        bodies.erase(b.rb);
    }

    void rebuild(Body& b) {
        b.dirty = false;
        if (b.solids.empty()) {
            dropBody(b);
            return;
        }
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (size_t i = 0; i < b.solids.size(); ++i) {
            Entry& e = *b.solids[i];
            e.pos = Vec3(NAN);
            localPose(e, b);
            e.child = static_cast<int>(i);
            compound->addChildShape(pose(e.pos, e.rot), e.shape.shape.get());
        }
        if (b.inWorld) leaveWorld(b);
        if (!b.body) {
            b.motion = std::make_unique<btDefaultMotionState>();
            btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), compound.get());
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserIndex(kTagBody);
            b.body->setUserPointer(&b);
            b.body->setSleepingThresholds(kSleepSpeed, kSleepTurn);
            b.pos = Vec3(NAN);
            b.posedVersion = 0;
            b.kinematic = !b.rb->isKinematic;  // force applyKind below
        } else {
            b.body->setCollisionShape(compound.get());
        }
        b.compound = std::move(compound);
        b.mass = -1;
        dropVehicle(b);  // the wheels were placed for the old shape
        moved = true;
    }

    /// Kinematic or dynamic, mass and gravity as the Rigidbody says now.
    void applyKind(Body& b) {
        Rigidbody& rb = *b.rb;
        const float mass = rb.mass > 0 ? rb.mass : 1;
        if (b.inWorld && rb.isKinematic == b.kinematic && mass == b.mass &&
            rb.useGravity == b.gravity)
            return;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        btRigidBody& body = *b.body;
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (rb.isKinematic) {
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0, btVector3(0, 0, 0));
            if (!b.kinematic) {  // frozen where it is
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                rb.velocity = rb.angularVelocity = b.vel = b.angVel = Vec3(0);
            }
        } else {
            body.setCollisionFlags(flags);
            if (b.kinematic) {  // from rest, or as a script set it
                body.setLinearVelocity(bt(b.vel = rb.velocity));
                body.setAngularVelocity(bt(b.angVel = rb.angularVelocity));
            }
            btVector3 inertia(0, 0, 0);
            b.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
        }
        body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity && !rb.isKinematic ? bt(gravity) : btVector3(0, 0, 0));
        body.updateInertiaTensor();
        b.kinematic = rb.isKinematic;
        b.mass = mass;
        b.gravity = rb.useGravity;
        world.addRigidBody(&body, b.group,
                           b.group == kWalkerBody ? (kStatic | kMoving | kWalkerBody)
                                                  : (kStatic | kMoving | kWalkerBody | kCharacter));
        b.inWorld = true;
        wake(b);
        moved = true;
    }

    /// Takes the body out of Bullet, waking what rested on or against it.
    void leaveWorld(Body& b) {
        const btBroadphaseProxy* box = b.body->getBroadphaseHandle();
        const btVector3 lo = box->m_aabbMin, hi = box->m_aabbMax;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
        wakeAround(lo, hi);
    }

    // ---- sleep -------------------------------------------------------------------------
    // Dynamic bodies fall asleep in Bullet's islands once they rest; Bullet wakes an island
    // when an awake body comes into it. The backend wakes a body for what Bullet cannot
    // see: scripts, drivers, colliders placed or taken away, parts that move. A kinematic
    // body is awake only for the steps it was moved in, so that Bullet wakes what it
    // touches then and lets it sleep after. Sleeping pairs keep their last contacts, so
    // stays go on.

    static bool asleep(const Body& b) { return b.inWorld && !b.body->isActive(); }

    void wake(Body& b) {
        if (!b.inWorld) return;
        b.restWritten = false;
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }

    /// Wakes every body and rider whose box, or whose wheels' reach, meets [lo, hi] (and
    /// the margin).
    void wakeAround(btVector3 lo, btVector3 hi) {
        if (clearing) return;
        const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
        lo -= margin;
        hi += margin;
        struct Waker : btBroadphaseAabbCallback {
            Impl* impl;
            bool process(const btBroadphaseProxy* p) override {
                auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                if (o->getUserIndex() == kTagBody) {
                    impl->wake(*static_cast<Body*>(o->getUserPointer()));
                } else if (o->getUserIndex() == kTagEntry &&
                           static_cast<const Entry*>(o->getUserPointer())->body) {
                    o->forceActivationState(ACTIVE_TAG);  // a rider: finds what came
                }
                return true;
            }
        } waker;
        waker.impl = this;
        broadphase.aabbTest(lo, hi, waker);
        for (Body* b : bodyOrder)
            if (b->vehicle && asleep(*b) && reachMeets(*b, lo, hi)) wake(*b);
    }

    /// Whether the chassis' box grown by its wheels' reach meets [lo, hi].
    static bool reachMeets(const Body& b, const btVector3& lo, const btVector3& hi) {
        const btBroadphaseProxy* box = b.body->getBroadphaseHandle();
        const float r = b.vehicle->reach;
        const btVector3 grow(r, r, r);
        return TestAabbAgainstAabb2(box->m_aabbMin - grow, box->m_aabbMax + grow, lo, hi);
    }

    /// A sleeping vehicle whose wheels may stand on something that moves now wakes: its
    /// rays, not contacts, hold it, so Bullet's islands do not see what is under it.
    bool awakeInReach(const Body& b) {
        const btBroadphaseProxy* box = b.body->getBroadphaseHandle();
        const float r = b.vehicle->reach;
        const btVector3 grow(r, r, r);
        struct Finder : btBroadphaseAabbCallback {
            const btCollisionObject* self = nullptr;
            bool found = false;
            bool process(const btBroadphaseProxy* p) override {
                auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                if (o != self && o->getUserIndex() == kTagBody && o->isActive()) found = true;
                return !found;
            }
        } finder;
        finder.self = b.body.get();
        broadphase.aabbTest(box->m_aabbMin - grow, box->m_aabbMax + grow, finder);
        return finder.found;
    }

    /// A vehicle's wheels push its chassis up after Bullet has moved it, so a vehicle
    /// standing on its wheels ends each step with the step's gravity taken back in its
    /// velocity: rest is read from how far the chassis moved in the step instead. Keeps
    /// the vehicle awake while it moves; Bullet counts its rest otherwise.
    void stillVehicle(Body& b, float dt) {
        if (!b.vehicle || !b.inWorld || b.kinematic || asleep(b)) return;
        const btTransform& now = b.body->getWorldTransform();
        const float shift = (now.getOrigin() - bt(b.pos)).length();
        // The turn from the sine of its half angle: the cosine (what Bullet's angle reads)
        // loses small turns to rounding.
        const btQuaternion turn = now.getRotation() * bt(b.rot).inverse();
        const float turned =
            2 * std::asin(std::min(1.0f, btVector3(turn.x(), turn.y(), turn.z()).length()));
        if (shift < kSleepSpeed * dt && turned < kSleepTurn * dt) return;
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }

    /// After a step: kinematic bodies and placed triggers go back to sleep.
    void settle() {
        for (Body* b : bodyOrder)
            if (b->kinematic && b->inWorld && b->body->getActivationState() == ACTIVE_TAG)
                b->body->forceActivationState(ISLAND_SLEEPING);
        for (Entry* e : awakeTriggers) e->object->forceActivationState(ISLAND_SLEEPING);
        awakeTriggers.clear();
    }

    void syncBodyIn(Body& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        const Transform& t = b.object->transform();
        const uint64_t version = t.worldVersion();
        const bool same = version == b.posedVersion;
        b.posedVersion = version;
        const Vec3 p = same ? b.pos : t.position();
        const Quat q = same ? b.rot : t.rotation();
        if (!same && (p != b.pos || q != b.rot)) {  // kinematic: follows; dynamic: teleported
            b.pos = p;
            b.rot = q;
            const btBroadphaseProxy* box = body.getBroadphaseHandle();
            btVector3 lo = box->m_aabbMin, hi = box->m_aabbMax;
            body.setWorldTransform(pose(p, q));
            body.setInterpolationWorldTransform(pose(p, q));
            b.motion->setWorldTransform(pose(p, q));
            world.updateSingleAabb(&body);
            lo.setMin(box->m_aabbMin);
            hi.setMax(box->m_aabbMax);
            wake(b);
            wakeAround(lo, hi);  // what rested on it, where it was and where it is now
            moved = true;
        }
        if (b.kinematic) return;
        if (rb.velocity != b.vel) {
            body.setLinearVelocity(bt(b.vel = rb.velocity));
            wake(b);
        }
        if (rb.angularVelocity != b.angVel) {
            body.setAngularVelocity(bt(b.angVel = rb.angularVelocity));
            wake(b);
        }
    }

    void syncBodyOut(Body& b) {
        if (!b.inWorld || b.kinematic) return;
        const bool resting = asleep(b);
        if (resting && b.restWritten) return;  // nothing moved it since
        b.restWritten = resting;
        const btTransform& w = b.body->getWorldTransform();
        Transform& t = b.object->transform();
        t.setPosition(rcv(w.getOrigin()));
        t.setRotation(rcq(w.getRotation()));
        // What the object reads back, so the next step can tell a script's move from ours.
        b.pos = t.position();
        b.rot = t.rotation();
        b.posedVersion = t.worldVersion();
        b.rb->velocity = b.vel = rcv(b.body->getLinearVelocity());
        b.rb->angularVelocity = b.angVel = rcv(b.body->getAngularVelocity());
    }

    void refreshBodies() {
        for (size_t i = 0; i < bodyOrder.size();) {
            Body& b = *bodyOrder[i];
            if (b.owner.expired() || b.rb->isDestroyed() || (b.solids.empty() && b.riders == 0)) {
                removeBody(b);
                continue;
            }
            ++i;
            if (b.dirty) rebuild(b);
            if (!b.body) continue;
            applyKind(b);
            syncBodyIn(b);
            drive(b);
        }
    }

    // ---- vehicles ----------------------------------------------------------------------

    void makeVehicle(Body& b, DrivingController& d) {
        const VehicleTuning& tu = d.tuning;
        btRaycastVehicle::btVehicleTuning vt;
        vt.m_suspensionStiffness = tu.suspensionStiffness;
        vt.m_suspensionDamping = tu.suspensionDamping;
        vt.m_suspensionCompression = tu.suspensionCompression;
        vt.m_frictionSlip = tu.frictionSlip;
        vt.m_maxSuspensionTravelCm = tu.suspensionRest * 100;
        vt.m_maxSuspensionForce = b.mass * 9.81f * 4;
        auto v = std::make_unique<Vehicle>();
        v->rays = std::make_unique<WheelRays>(world, *b.body);
        v->vehicle = std::make_unique<ParkableVehicle>(vt, b.body.get(), v->rays.get());
        v->reach = tu.suspensionRest + tu.wheelRadius;
        v->vehicle->setCoordinateSystem(0, 1, 2);
        v->controller = d.weak_from_this();
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 mid = (lo + hi) * 0.5f;
        const float hx = (hi.x() - lo.x()) * 0.5f * tu.wheelSpreadX;
        const float hz = (hi.z() - lo.z()) * 0.5f * tu.wheelSpreadZ;
        const float y = lo.y() + tu.wheelRadius * 0.5f;
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        for (int i = 0; i < 4; ++i) {
            const bool front = i < 2;
            const float x = mid.x() + ((i % 2) ? hx : -hx);
            const float z = mid.z() + (front ? hz : -hz);
            btWheelInfo& w = v->vehicle->addWheel(btVector3(x, y, z), down, axle, tu.suspensionRest,
                                                  tu.wheelRadius, vt, front);
            w.m_rollInfluence = tu.rollInfluence;
        }
        world.addAction(v->vehicle.get());
        b.vehicle = std::move(v);
        // Its velocity after a step is no measure of rest (see stillVehicle): Bullet is
        // told it always rests, and the backend says otherwise while the chassis moves.
        b.body->setSleepingThresholds(kNeverMoving, kNeverMoving);
        wake(b);  // its wheels find the ground
    }

    void dropVehicle(Body& b) {
        if (!b.vehicle) return;
        world.removeAction(b.vehicle->vehicle.get());
        b.vehicle.reset();
        if (b.body) b.body->setSleepingThresholds(kSleepSpeed, kSleepTurn);
    }

    DrivingController* driverOf(Body& b) {
        const uint64_t made = DrivingController::madeCount();
        auto held = b.driver.lock();
        if (made != b.seenDrivers || (held && held->isDestroyed())) {
            auto* found = b.object->getComponent<DrivingController>();
            b.driver = found ? found->weak_from_this() : std::weak_ptr<Component>();
            b.seenDrivers = made;
            return found;
        }
        return static_cast<DrivingController*>(held.get());
    }

    void drive(Body& b) {
        auto* d = driverOf(b);
        if (!d || b.kinematic) {
            dropVehicle(b);
            if (d) d->reportSpeed(0);
            return;
        }
        if (!b.vehicle || b.vehicle->controller.lock().get() != d) {
            dropVehicle(b);
            makeVehicle(b, *d);
        }
        btRaycastVehicle& v = *b.vehicle->vehicle;
        btRigidBody& body = *b.body;
        const float dt = Time::kFixedDelta;
        const btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
        btVector3 vel = body.getLinearVelocity();
        if (d->speedSetByScript()) {  // a script set the speed: take it at once
            vel += forward * (d->speed / 3.6f - vel.dot(forward));
            body.setLinearVelocity(vel);
            b.rb->velocity = b.vel = rcv(vel);
        }
        const float ms = vel.dot(forward);
        DriveCommand in = d->isActiveAndEnabled() ? d->command() : DriveCommand{};
        if (asleep(b) && (in.throttle != 0 || in.steer != 0 || in.brake != 0 ||
                          d->speedSetByScript() || awakeInReach(b)))
            wake(b);
        const float perWheel = b.mass * dt / 4;  // impulse per m/s^2 of braking, each wheel
        float engine = 0, brake = 0, handbrake = 0, steer = 0;
        if (in.hold) {
            brake = kHoldBrake * perWheel;
        } else {
            const float top = std::max(0.0f, d->maxSpeed) / 3.6f;
            const float back = std::max(0.0f, d->maxReverseSpeed) / 3.6f;
            const float accel = std::max(0.0f, d->acceleration) / 3.6f;
            if (in.brake > 0 || in.handbrake > 0) {
                brake = in.brake * std::max(0.0f, d->brakeDeceleration) / 3.6f * perWheel;
                handbrake =
                    in.handbrake * std::max(0.0f, d->handbrakeDeceleration) / 3.6f * perWheel * 2;
            } else if (in.throttle > 0) {
                // Full force until close to the top, none past it.
                const float room = std::clamp((top - ms) / (0.05f * top + 0.3f), 0.0f, 1.0f);
                engine = in.throttle * accel * b.mass * room;
            } else if (in.throttle < 0) {
                const float room = std::clamp((back + ms) / (0.05f * back + 0.3f), 0.0f, 1.0f);
                engine = in.throttle * accel * b.mass * room;
            } else {
                brake = std::max(0.0f, d->coastDeceleration) / 3.6f * perWheel;
            }
            const VehicleTuning& tu = d->tuning;
            if (tu.tracked) {
                // Skid steering: the tracks turn the body about its up axis, on the spot too.
                const float sign = ms < -0.1f ? -1.0f : 1.0f;
                const float rate = glm::radians(std::max(0.0f, d->turnRate)) * in.steer * sign;
                const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
                btVector3 w = body.getAngularVelocity();
                w += up * (rate - w.dot(up));
                if (in.steer != 0) body.setAngularVelocity(w);
            } else {
                const float share = top > 0 ? std::min(1.0f, std::fabs(ms) / top) : 0.0f;
                const float angle =
                    tu.steerAngleLow + (tu.steerAngleHigh - tu.steerAngleLow) * share;
                steer = glm::radians(angle) * in.steer;
            }
        }
        // The drive pushes the chassis at its centre while a wheel has ground under it: the
        // acceleration is then what the tuning says whatever the load, and no wheel order
        // makes a straight run pull to one side. The wheels carry, steer and brake.
        bool grounded = false;
        for (int i = 0; i < v.getNumWheels(); ++i) {
            const bool front = i < 2;
            v.applyEngineForce(0, i);
            v.setBrake(brake + (front ? 0 : handbrake), i);
            v.setSteeringValue(front ? steer : 0, i);
            grounded = grounded || v.getWheelInfo(i).m_raycastInfo.m_isInContact;
        }
        if (grounded && engine != 0) body.applyCentralForce(forward * engine);
    }

    void reportSpeeds() {
        for (Body* b : bodyOrder) {
            if (!b->vehicle) continue;
            auto d = std::static_pointer_cast<DrivingController>(b->vehicle->controller.lock());
            if (!d) continue;
            const btVector3 forward = b->body->getWorldTransform().getBasis().getColumn(2);
            d->reportSpeed(b->body->getLinearVelocity().dot(forward) * 3.6f);
        }
    }

    // ---- walkers -----------------------------------------------------------------------

    void addWalker(WalkerController& w) {
        for (auto& k : walkers)
            if (k->walker == &w) return;
        auto k = std::make_unique<Walker>();
        k->walker = &w;
        k->ref = w.weak_from_this();
        k->order = nextOrder++;
        const float r = std::max(0.05f, w.radius);
        // The character turns its ghost so that its local z points up; a z capsule stands.
        k->shape = std::make_unique<btCapsuleShapeZ>(r, std::max(0.0f, w.height - 2 * r));
        k->ghost = std::make_unique<btPairCachingGhostObject>();
        k->ghost->setCollisionShape(k->shape.get());
        k->ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        k->ghost->setUserIndex(kTagCharacter);
        k->ghost->setActivationState(DISABLE_DEACTIVATION);
        const Transform& t = w.transform();
        k->pos = t.position();
        k->ghost->setWorldTransform(pose(k->pos, Quat(1, 0, 0, 0)));
        k->character = std::make_unique<btKinematicCharacterController>(
            k->ghost.get(), k->shape.get(), std::max(0.0f, w.stepHeight), btVector3(0, 1, 0));
        k->character->setMaxSlope(glm::radians(std::clamp(w.maxSlope, 0.0f, 89.0f)));
        k->character->setGravity(bt(gravity * 2.0f));  // a walker falls briskly
        k->character->setUseGhostSweepTest(false);
        world.addCollisionObject(k->ghost.get(), kCharacter, kStatic | kMoving);
        world.addAction(k->character.get());
        walkers.push_back(std::move(k));
    }

    void removeWalker(const WalkerController& w) {
        auto it = std::find_if(walkers.begin(), walkers.end(),
                               [&](const auto& k) { return k->walker == &w; });
        if (it == walkers.end()) return;
        world.removeAction((*it)->character.get());
        world.removeCollisionObject((*it)->ghost.get());
        walkers.erase(it);
    }

    void walkersIn() {
        for (auto& k : walkers) {
            const Vec3 p = k->walker->transform().position();
            if (p != k->pos) {  // placed by a script; keeps the ghost's upright turn
                btTransform x = k->ghost->getWorldTransform();
                x.setOrigin(bt(p));
                k->ghost->setWorldTransform(x);
                k->pos = p;
            }
            k->character->setWalkDirection(bt(k->walker->stepMove()));
        }
    }

    void walkersOut() {
        for (auto& k : walkers) {
            Transform& t = k->walker->transform();
            t.setPosition(rcv(k->ghost->getWorldTransform().getOrigin()));
            k->pos = t.position();
            k->walker->grounded = k->character->onGround();
        }
    }

    // ---- the step ----------------------------------------------------------------------

    void step(float dt) {
        const auto t0 = nowIf(timed);
        refreshEntries();
        refreshBodies();
        walkersIn();
        const auto t1 = nowIf(timed);
        world.skipNextDetection = !moved;
        world.stepSimulation(dt, 0);
        settle();
        const auto t2 = nowIf(timed);
        for (Body* b : bodyOrder) {
            stillVehicle(*b, dt);
            syncBodyOut(*b);
        }
        walkersOut();
        reportSpeeds();
        // Triggers riding on a body follow it to where it ended the step. One that did not
        // move sleeps: its pairs with what sleeps too keep their contacts.
        for (Entry* e : order) {
            if (!e->object || !e->body) continue;
            const bool placed = placeOwn(*e);
            if (placed) world.updateSingleAabb(e->object.get());
            e->object->forceActivationState(placed ? ACTIVE_TAG : ISLAND_SLEEPING);
        }
        const auto t3 = nowIf(timed);
        world.performDiscreteCollisionDetection();
        moved = false;
        if (timed) {
            timing.syncIn += std::chrono::duration<double>(t1 - t0).count();
            timing.bullet += std::chrono::duration<double>(t2 - t1).count() + since(t3);
            timing.syncOut += std::chrono::duration<double>(t3 - t2).count();
            ++timing.steps;
        }
    }

    Collider* colliderOf(const btCollisionObject* o, int index) const {
        switch (o->getUserIndex()) {
            case kTagEntry:
                return static_cast<const Entry*>(o->getUserPointer())->collider;
            case kTagBody: {
                const Body* b = static_cast<const Body*>(o->getUserPointer());
                if (b->solids.empty()) return nullptr;
                if (index < 0 || index >= static_cast<int>(b->solids.size())) index = 0;
                return b->solids[static_cast<size_t>(index)]->collider;
            }
            default:
                return nullptr;
        }
    }

    void collect(std::vector<ColliderPair>& out) {
        const auto t0 = nowIf(timed);
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const bool sensor = !o0->hasContactResponse() || !o1->hasContactResponse();
            const float limit = sensor ? 0.0f : kTouch;
            Collider* last0 = nullptr;
            Collider* last1 = nullptr;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > limit) continue;
                Collider* c0 = colliderOf(o0, pt.m_index0);
                Collider* c1 = colliderOf(o1, pt.m_index1);
                if (!c0 || !c1 || (c0 == last0 && c1 == last1)) continue;
                out.push_back({c0, c1});
                last0 = c0;
                last1 = c1;
            }
        }
        if (timed) timing.pairs += since(t0);
    }

    void clear() {
        clearing = true;
        while (!walkers.empty()) removeWalker(*walkers.back()->walker);
        for (Entry* e : order) detach(*e);
        for (Body* b : bodyOrder) dropBody(*b);
        order.clear();
        entries.clear();
        bodyOrder.clear();
        bodies.clear();
        awakeTriggers.clear();
        moved = true;
        clearing = false;
    }
};

BulletBackend::BulletBackend(PhysicsWorld& world) : impl_(std::make_unique<Impl>(world)) {}
BulletBackend::~BulletBackend() = default;

void BulletBackend::step(float dt) {
    impl_->step(dt);
}
void BulletBackend::collectPairs(std::vector<ColliderPair>& out) {
    impl_->collect(out);
}
void BulletBackend::colliderJoined(Collider& collider) {
    impl_->join(collider);
}
void BulletBackend::colliderLeft(Collider& collider) {
    impl_->leave(collider);
}
void BulletBackend::sceneUnloading() {
    impl_->clear();
}
void BulletBackend::walkerJoined(WalkerController& walker) {
    impl_->addWalker(walker);
}
void BulletBackend::walkerLeft(WalkerController& walker) {
    impl_->removeWalker(walker);
}

void BulletBackend::setGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(bt(g));
    for (Body* b : impl_->bodyOrder) b->mass = -1;  // re-applied at the next step
}

void BulletBackend::setTiming(bool on) {
    impl_->timed = on;
}
const BulletBackend::Timing& BulletBackend::timing() const {
    return impl_->timing;
}

size_t BulletBackend::colliderCount() const {
    size_t n = 0;
    for (const Entry* e : impl_->order) n += e->object || e->solidChild;
    return n;
}

bool BulletBackend::isAsleep(const Rigidbody& rb) const {
    auto it = impl_->bodies.find(&rb);
    return it != impl_->bodies.end() && Impl::asleep(*it->second);
}

size_t BulletBackend::bodyCount() const {
    size_t n = 0;
    for (const Body* b : impl_->bodyOrder) n += b->inWorld;
    return n;
}

PhysicsWorld& useBulletPhysics(PhysicsWorld& world) {
    world.setBackend(std::make_unique<BulletBackend>(world));
    return world;
}

}  // namespace rc
