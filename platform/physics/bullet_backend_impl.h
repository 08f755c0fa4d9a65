#pragma once
// What the Bullet backend keeps for the scene: an Entry per collider, a Body per rigid body
// (with its Vehicle), a Walker per walking controller, and BulletBackend::Impl, which owns
// the Bullet world. Impl's work is spread over bullet_backend.cpp (entries, bodies,
// compounds, sleep and the step), bullet_vehicle.cpp (the raycast vehicle) and
// bullet_walker.cpp (the walker's character).
//
// Invariants:
//  - An Entry exists for every collider that joined and has not left; its Collider pointer
//    is good until colliderLeft, which the collider sends before it can be freed.
//  - Bodies hold their Rigidbody weakly: a rigid body component may be destroyed while its
//    colliders live on; the body is then dropped at the next step.
//  - Everything is walked in a fixed order (colliders by serial, bodies and walkers by
//    arrival), so the same scene and inputs give the same Bullet calls: bit-identical runs.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/moved_objects.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/bullet_rays.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/collider.h"
#include "platform/physics/object_table.h"
#include "platform/physics/pair_slots.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/step_clock.h"
#include "platform/physics/stepped_world.h"

namespace rc {

class Component;
class DrivingController;
class Engine;
class Object;
class Rigidbody;
class Transform;
class WalkerController;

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

// Past this many bodies the walk over them before a step fetches the bodies ahead: a scene's
// worth of resting bodies is out of the cache by the next step, a few dozen are not.
constexpr size_t kFetchAheadBodies = 16;
// Up to this many bodies, whether an awake body is in a sleeping vehicle's reach is asked of
// each body in turn rather than of the broadphase's tree.
constexpr size_t kFewBodies = 64;

/// Where Bullet keeps an object's activation state, to fetch it ahead of a walk over bodies.
inline const int* activationOf(const btCollisionObject& o) {
    struct Reach : btCollisionObject {
        static const int* of(const btCollisionObject& o) {
            return &(o.*(&Reach::m_activationState1));
        }
    };
    return Reach::of(o);
}

inline btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 rcv(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat rcq(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform pose(Vec3 p, Quat q) {
    return btTransform(bt(q), bt(p));
}

// How far a part may stand from the pose its body's compound holds before it is moved:
// well above the rounding of a pose read back through a body some hundred metres out,
// well below anything seen or felt.
constexpr float kStillPart = 1e-4f;      // metres
constexpr float kStillPartTurn = 1e-5f;  // quaternion components (about 0.001 degrees)

inline bool samePartPose(Vec3 p, Quat q, Vec3 oldP, Quat oldQ) {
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

struct Body;

/// A rider's chain below its body's object, each link's local matrix kept while the link's
/// local pose stands: the body moves it every step, its place on the body rarely changes.
struct RiderPose {
    struct Link {
        const Transform* transform = nullptr;
        uint64_t localAt = 0;  // the link's Transform::version() the matrix is of
        Mat4 local{1.0f};
    };
    const Transform* top = nullptr;     // the body's object's, which the chain hangs from
    uint64_t structure = ~uint64_t{0};  // the engine's structure version it was listed at
    std::vector<Link> chain;            // from just below `top` down to the rider
};

/// A body's object's world pose as its riders read it: its world version read once a step,
/// its matrix and rotation kept while that stands. Every rider of the body hangs from it.
/// Most riders hang straight under the body, turned and scaled alike: what the first link
/// of one rider's chain gave is kept for the next whose first link turns and scales the
/// same, and so is the basis Bullet builds from the last rotation a rider was given.
struct RiderTop {
    int step = -1;         // the step `version` was read in
    uint64_t version = 0;  // the object's world version then
    uint64_t posedAt = 0;  // the world version `matrix` and `turn` are of
    Mat4 matrix{1.0f};
    Quat turn{1, 0, 0, 0};
    uint64_t columnsAt = 0;       // the posedAt `columns` are of (0: none)
    Vec4 columnsOf[3]{};          // a first link's local matrix's first three columns
    Vec4 columns[3]{};            // and `matrix` times those
    uint64_t turnAt = 0;          // the posedAt `sharedTurn` is of (0: none)
    Quat turnOf{1, 0, 0, 0};      // a first link's local rotation
    Quat sharedTurn{1, 0, 0, 0};  // and `turn` times it, normalized
    Quat basisOf{1, 0, 0, 0};     // a rider's world rotation
    btMatrix3x3 basis{btQuaternion(0, 0, 0, 1)};  // and Bullet's basis of it
};

/// An object's parent's world matrix and world rotation with their inverses, kept while the
/// parent's world pose stands: a pose written back every step needs them, the parent rarely
/// moves.
struct ParentFrame {
    const Transform* parent = nullptr;
    uint64_t at = 0;  // the parent's world version the matrices are of
    Mat4 matrix{1.0f}, inverse{1.0f};
    Quat turn{1, 0, 0, 0}, unturn{1, 0, 0, 0};  // unturn = glm::inverse(turn)

    /// The matrices for `parent` now (worked out again if it or its pose changed).
    const ParentFrame& of(const Transform& parent);
};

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
    int layer = 0;  // the collider's layer when it was put into Bullet
    // What the last look at the collider saw; while these hold, its body, scale and pose
    // are as they were.
    uint64_t seenVersion = 0;    // the collider's world version its body and scale were read at
    uint64_t seenBodies = 0;     // Rigidbody::madeCount() then
    Vec3 scale{1, 1, 1};         // its lossy scale then
    uint64_t posedVersion = 0;   // the world version e.pos / e.rot were computed at
    Vec3 posedCenter{NAN};       // and the collider's center then
    bool dirty = false;          // listed to be looked at in the next step
    uint64_t riddenVersion = 0;  // a rider's world version when it last followed its body
    Vec3 riddenCenter{NAN};      // and its collider's center then
    std::unique_ptr<btCollisionObject> object;  // statics and every trigger
    Vec3 pos{NAN};                              // last pose given to Bullet
    Quat rot{1, 0, 0, 0};
    std::unique_ptr<RiderPose> ride;  // made the first time it rides
};

struct Vehicle;

// The fields every step reads of every body, even a sleeping one, come first, so that they
// share a cache line or two: a scene's resting bodies are looked at each step.
struct alignas(64) Body {
    Rigidbody* rb = nullptr;
    Object* object = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::vector<Entry*> solids;  // by serial
    int riders = 0;              // triggers riding on it
    bool dirty = true;           // compound needs rebuilding
    bool inWorld = false;
    bool kinematic = false;
    bool gravity = true;
    bool restWritten = false;  // asleep, and its resting pose written back since
    bool moved = true;         // its object or an ancestor was listed as moved since its last look
    float mass = 0;
    uint64_t posedVersion = 0;  // the object's world version pos / rot were read at
    Vec3 vel{0}, angVel{0};
    std::unique_ptr<Vehicle> vehicle;
    // The object's driving controller as last looked up, and DrivingController::madeCount()
    // then: looked up again only when one was made or this one went away.
    std::weak_ptr<Component> driver;
    uint64_t seenDrivers = 0;
    DrivingController* heldDriver = nullptr;  // the same as `driver`, while it has not expired
    Vec3 pos{NAN};
    Quat rot{1, 0, 0, 0};
    std::weak_ptr<Component> owner;  // the Rigidbody
    uint64_t order = 0;
    int group = kMoving;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    Vec3 scaleSeen{NAN};                 // the object's local scale when it last moved
    ParentFrame parentFrame;             // of the object's parent, for writing the pose back
    std::unique_ptr<RiderTop> riderTop;  // made when a trigger first rides on it
};

/// Wheel rays hit solid things other than the chassis itself and the walker's character.
class WheelRays : public btVehicleRaycaster, private RayFilter {
public:
    WheelRays(btDynamicsWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        const RayHit hit = nearby_.castClosest(*world_.getBroadphase(), from, to, *this);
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
    NearbyRays nearby_;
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
    DrivingController* driver = nullptr;  // the controller, while `controller` has not expired
    float reach = 0;                      // metres the wheel rays reach beyond the chassis
    // What drive last wrote to the wheels (front and back alike but for these), so that
    // wheels whose brakes and steering stand are not written again.
    bool wheelsSet = false;
    uint32_t brakeSet = 0, handbrakeSet = 0, steerSet = 0;  // the floats' bits
};

struct Walker {
    WalkerController* walker = nullptr;
    std::weak_ptr<Component> ref;
    uint64_t order = 0;
    std::unique_ptr<btCapsuleShapeZ> shape;
    std::unique_ptr<btPairCachingGhostObject> ghost;
    std::unique_ptr<btKinematicCharacterController> character;
    Vec3 pos{NAN};
    ParentFrame parentFrame;  // of the walker's parent, for writing its position back
};

/// Sets the world position of a transform with a parent, through the parent's kept frame:
/// the same numbers Transform::setPosition works out. Returns the world position it reads
/// back then (Transform::position).
Vec3 placeUnder(Transform& t, ParentFrame& frame, Vec3 world);

/// A dispatcher that notes what may have changed in the manifolds since the notes were last
/// taken: whether a manifold was made, emptied or freed (then the list itself may be another),
/// and which pairs of objects a detection looked at (one of them was active). A manifold of
/// a pair no detection looked at holds what it held.
class NotingDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // A manifold was made, emptied or freed, or more pairs were looked at than there were
    // manifolds: every manifold is to be read again.
    bool remade = true;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> looked;
    size_t lookLimit = 0;         // the number of manifolds when the notes were last taken
    bool walkEverything = false;  // every pair goes through the near callback (tests)
    btPersistentManifold* getNewManifold(const btCollisionObject* b0,
                                         const btCollisionObject* b1) override {
        remade = true;
        return btCollisionDispatcher::getNewManifold(b0, b1);
    }
    void releaseManifold(btPersistentManifold* m) override {
        remade = true;
        btCollisionDispatcher::releaseManifold(m);
    }
    void clearManifold(btPersistentManifold* m) override {
        remade = true;
        btCollisionDispatcher::clearManifold(m);
    }
    bool needsCollision(const btCollisionObject* b0, const btCollisionObject* b1) override {
        // Two sleeping objects: Bullet's own answer, as cheaply, and nothing to note.
        if (!b0->isActive() && !b1->isActive()) return false;
        const bool needs = btCollisionDispatcher::needsCollision(b0, b1);
        if (needs && !remade) {
            if (looked.size() < lookLimit)
                looked.emplace_back(b0, b1);
            else
                remade = true;
        }
        return needs;
    }
    /// Bullet's walk over the broadphase pairs, less the call for each pair of two sleeping
    /// objects, which needsCollision would turn away with nothing done: the same pairs are
    /// processed in the same order.
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        auto* hashed = dynamic_cast<btHashedOverlappingPairCache*>(cache);
        if (walkEverything || !hashed || info.m_deterministicOverlappingPairs ||
            dispatcher != this ||
            getNearCallback() != &btCollisionDispatcher::defaultNearCallback) {
            btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
            return;
        }
        btBroadphasePairArray& pairs = hashed->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!o0->isActive() && !o1->isActive()) continue;
            defaultNearCallback(pair, *this, info);
        }
    }
    /// Forgets the notes: what the manifolds hold now is known.
    void taken() {
        remade = false;
        looked.clear();
        lookLimit = static_cast<size_t>(getNumManifolds());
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
            const int l = e->layer;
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
    static btDefaultCollisionConstructionInfo poolSizes();

    PhysicsWorld& physics;
    Vec3 gravity{0, -9.81f, 0};
    btGhostPairCallback ghostPairs;  // outlives the world and its pair cache
    PairFilter filter;
    btDefaultCollisionConfiguration config{poolSizes()};
    NotingDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unordered_map<const Collider*, std::unique_ptr<Entry>> entries;
    std::vector<Entry*> order;  // by serial
    bool orderDirty = false;
    // The entries of each object's colliders, to find what moved under a moved object.
    std::unordered_map<const Object*, std::vector<Entry*>> onObject;
    // The entries on and under each moved object as last walked, so that a vehicle moving
    // every step is not walked part by part every step: good while no collider joined or
    // left and the engine's structure (objects, components, parents) is what it was then.
    // The bodies on and under it too, so that a body whose object did not move is not
    // asked for its pose; this cache is also dropped when a body is made or removed.
    struct Under {
        std::vector<Entry*> entries;
        std::vector<Body*> bodies;
        Body* rootBody = nullptr;  // the body of the object itself
        void reuse() {
            entries.clear();
            bodies.clear();
            rootBody = nullptr;
        }
    };
    ObjectTable<Under> under;
    uint64_t underStructure = ~uint64_t{0};
    std::vector<Entry*> riders;  // triggers riding on a body on their own, by serial
    std::unordered_map<const Rigidbody*, std::unique_ptr<Body>> bodies;
    std::vector<Body*> bodyOrder;
    std::vector<Body*> vehicleBodies;    // the bodies with a vehicle, in body order
    std::vector<Body*> kinematicBodies;  // the bodies held kinematic, in body order
    uint64_t nextOrder = 0;
    std::vector<std::unique_ptr<Walker>> walkers;
    bool moved = true;  // something moved from outside since the last detection
    // Which colliders a step looks at. A collider's body, pose and shape change only when
    // (a) a transform at or above it takes another local pose: the engine lists the moved
    // objects and every entry under one is looked at; (b) a field of its shape changes:
    // its setter tells the world; (c) it joins, or its entry was taken off its body; or
    // (d) objects, components or parents change, or a rigid body is made: then every entry
    // is looked at, as its body or its chain of parents may be another now.
    Engine* scene = nullptr;      // the colliders' engine, from the first to join
    std::vector<Entry*> dirty;    // entries to look at in the next step
    std::vector<Entry*> looking;  // the step's share of them, by serial
    std::vector<MovedObjects::Listed> movedObjects;  // taken from the engine
    std::vector<Object*> walk;                       // the subtree being walked
    uint64_t scannedStructure = ~uint64_t{0};   // the engine's structure version at the last look
    uint64_t scannedBodies = ~uint64_t{0};      // Rigidbody::madeCount() then
    uint64_t bodiesCheckedAt = ~uint64_t{0};    // the structure version bodies were last checked at
    uint64_t bodiesCheckedMade = ~uint64_t{0};  // and Rigidbody::madeCount() then
    bool bodiesStill = false;           // this step's bodies moved only where marked (Body::moved)
    bool clearing = false;              // the scene is going: nothing is woken
    std::vector<Entry*> awakeTriggers;  // triggers placed this step, awake for it
    std::vector<btCollisionObject*> placedRiders;  // riders moved after this step, in order
    std::vector<Body*> written;                    // the bodies written back after this step
    uint64_t colliderNews = 0;                     // colliders that came, changed or went, counted
    // What the riders were last placed after: the newest transform version, the engine's
    // structure, the rigid bodies made and colliderNews.
    struct RidersSeen {
        uint64_t moves = ~uint64_t{0}, structure = 0, bodies = 0, colliders = 0;
        bool operator==(const RidersSeen&) const = default;
    };
    RidersSeen ridersSeen;

    // The pairs each manifold gave at the last collect. A manifold changes only in a
    // detection pass in which one of its objects is active; one whose objects both slept at
    // the last collect and sleep now, and were not put to sleep by hand in this step (an
    // object woken for a step and sent back: a placed trigger, a moved kinematic body, a
    // rider), was not touched since and gives what it gave. Kept by the manifold's index.
    struct ManifoldSeen {
        const btPersistentManifold* manifold;
        const btCollisionObject* o0;
        const btCollisionObject* o1;
        size_t first, count;  // its pairs in seenPairs
        bool asleep;          // both objects slept then
    };
    std::vector<ManifoldSeen> seen, seenNext;
    std::vector<ColliderPair> seenPairs;
    bool collected = false;  // seen and seenPairs hold a collect's result
    // The slots in `seen` of each pair of objects, found when first needed after a collect
    // (a pair's further slots chain through seenNextOfPair).
    PairSlots slotOfPair;
    std::vector<uint32_t> seenNextOfPair;
    bool slotsFound = false;
    // The check round in which each slot of `seen` was last read again: each step's two
    // detections look at the same pairs, and each manifold is read once a check.
    std::vector<uint32_t> checkedIn;
    uint32_t checkRound = 0;
    // Counts the steps; an object put to sleep by hand keeps the number of the step it was
    // in its user index 2, so that its manifolds are read again.
    int stepNumber = 0;

    bool remakeInPlace = true;  // see BulletBackend::setRemakeInPlace
    bool timed = false;
    Timing timing;
    stepclock::Mark stepEnd;  // when the last timed step ended

    // ---- entries -----------------------------------------------------------------------

    /// A collider came: its entry, put into Bullet at the next step.
    void join(Collider& c);
    /// A collider went: out of Bullet and forgotten, now.
    void leave(const Collider& c);

    /// Takes the entry out of Bullet and off its body. With `keep`, its Bullet object's
    /// memory goes there instead of back to the heap, for attach to make the next one in.
    void detach(Entry& e, std::unique_ptr<btCollisionObject>* keep = nullptr);

    /// Puts the entry into Bullet as what it is now; its Bullet object is made afresh in
    /// `memory` when given (what detach kept), else on the heap.
    void attach(Entry& e, Body* b, std::unique_ptr<btCollisionObject> memory = nullptr);

    /// A static collider came or moved (from `before`, if it was there): a trigger is awake
    /// for this step so that it finds what sleeps inside it; a solid wakes what it now
    /// meets or met, which may rest on it or be pushed by it.
    void placedStatic(Entry& e, const btVector3* before);

    /// The pose of an entry's own object from its collider's object; true if it changed.
    bool placeOwn(Entry& e);
    /// placeOwn for a rider whose body moved, its local matrix kept between steps;
    /// `structure` is the engine's structure version now.
    bool placeRider(Entry& e, uint64_t structure);
    /// The rider's world version (Transform::worldVersion): its body's object's, read once a
    /// step, and its kept chain's below that while the chain stands.
    uint64_t riderVersion(const Entry& e, uint64_t structure) {
        const RiderPose* r = e.ride.get();
        // With the structure as it was, no link took another parent: the newest version up
        // the rider's chain is its links' own or its body's object's world version.
        if (!r || r->structure != structure || r->top != &e.body->object->transform())
            return e.transform->worldVersion();  // placeRider lists the chain again
        uint64_t newest = riderTop(*e.body).version;
        for (const RiderPose::Link& link : r->chain)
            newest = std::max(newest, link.transform->version());
        return newest;
    }
    /// The body's object's pose for its riders (a body with riders has one), its world
    /// version read once this step: nothing moves a transform while the riders are placed.
    RiderTop& riderTop(Body& b) {
        RiderTop& top = *b.riderTop;
        if (top.step != stepNumber) {
            top.version = b.object->transform().worldVersion();
            top.step = stepNumber;
        }
        return top;
    }
    /// The pose worked out for an entry's own object into Bullet; true if it changed.
    bool setOwnPose(Entry& e, Vec3 p, Quat q);
    /// setOwnPose for a rider, its basis from `top` if the rotation is the one last given.
    bool setRiderPose(Entry& e, Vec3 p, Quat q, RiderTop& top);

    /// An entry's pose relative to its body's object; true if it changed. Worked out again
    /// through a body that moved, a still part comes out the same only up to rounding: a
    /// change below kStillPart is none, so the compound and the detection are left alone.
    /// The pose given to Bullet then lags the part by less than that, never more.
    bool localPose(Entry& e, const Body& b);
    /// The body of `rb`, made on first use (or made again for a new one at a freed address).
    Body& bodyFor(Rigidbody& rb);
    /// Lists the entry to be looked at in the next step.
    void markDirty(Entry& e) {
        if (e.dirty) return;
        e.dirty = true;
        dirty.push_back(&e);
    }
    /// Lists every entry on the object and its descendants.
    void markUnder(Object& root);
    /// Before a step: the entries that may have changed (all of them after a change of
    /// structure) looked at again, in serial order.
    void refreshEntries();
    /// One entry looked at again: rebuilt, moved onto another body or re-posed as it changed.
    void look(Entry& e, uint64_t made);

    // ---- bodies ------------------------------------------------------------------------

    /// Takes the body's Bullet parts (and vehicle) away; the Body itself stays.
    void dropBody(Body& b);
    /// Detaches its entries and forgets the body.
    void removeBody(Body& b);
    /// Builds the compound again from the body's solids (none: the body is dropped).
    void rebuild(Body& b);

    /// The mass Bullet is given for a rigid body: its own, or 1 kg where it is not above 0.
    static float massOf(const Rigidbody& rb);
    /// Whether the body is in the world as the Rigidbody's kind, mass and gravity say now.
    static bool kindApplied(const Body& b);
    /// Kinematic or dynamic, mass and gravity as the Rigidbody says now.
    void applyKind(Body& b);

    /// Takes the body out of Bullet, waking what rested on or against it.
    void leaveWorld(Body& b);

    // ---- sleep -------------------------------------------------------------------------
    // Dynamic bodies fall asleep in Bullet's islands once they rest; Bullet wakes an island
    // when an awake body comes into it. The backend wakes a body for what Bullet cannot
    // see: scripts, drivers, colliders placed or taken away, parts that move. A kinematic
    // body is awake only for the steps it was moved in, so that Bullet wakes what it
    // touches then and lets it sleep after. Sleeping pairs keep their last contacts, so
    // stays go on.

    static bool asleep(const Body& b) { return b.inWorld && !b.body->isActive(); }

    /// Makes a body in the world active again, its rest count from zero.
    void wake(Body& b);

    /// Wakes every body and rider whose box, or whose wheels' reach, meets [lo, hi] (and
    /// the margin).
    void wakeAround(btVector3 lo, btVector3 hi);

    /// Whether the chassis' box grown by its wheels' reach meets [lo, hi].
    static bool reachMeets(const Body& b, const btVector3& lo, const btVector3& hi);

    /// A sleeping vehicle whose wheels may stand on something that moves now wakes: its
    /// rays, not contacts, hold it, so Bullet's islands do not see what is under it.
    bool awakeInReach(const Body& b);
    /// The chassis' box grown by its wheels' reach.
    static btDbvtVolume reachOf(const Body& b);

    /// A vehicle's wheels push its chassis up after Bullet has moved it, so a vehicle
    /// standing on its wheels ends each step with the step's gravity taken back in its
    /// velocity: rest is read from how far the chassis moved in the step instead. Keeps
    /// the vehicle awake while it moves; Bullet counts its rest otherwise.
    void stillVehicle(Body& b, float dt);

    /// After a step: kinematic bodies and placed triggers go back to sleep.
    void settle();
    /// After a step: the bodies Bullet moved write their poses back (and vehicles count
    /// their rest), in body order.
    void writeBack(float dt);
    /// After a step: the triggers riding on bodies follow them, in serial order.
    void placeRiders();
    /// Sets Body::kinematic, keeping kinematicBodies.
    void setKinematic(Body& b, bool kinematic);
    /// Sends an object to sleep, noting the step if it was awake (see ManifoldSeen).
    void sleepNow(btCollisionObject& o);
    /// A script's pose and velocities onto the Bullet body (teleport, push or follow).
    void syncBodyIn(Body& b);
    /// A dynamic body's pose and velocities back onto its object after the step.
    void syncBodyOut(Body& b);
    /// Before a step: drops dead bodies, rebuilds, applies kinds, syncs in and drives.
    void refreshBodies();

    // ---- vehicles ----------------------------------------------------------------------

    /// A raycast vehicle with four wheels from the controller's tuning.
    void makeVehicle(Body& b, DrivingController& d);
    /// Takes the vehicle away and gives the chassis its usual sleep thresholds.
    void dropVehicle(Body& b);
    /// The object's driving controller, looked up again only when one was made or went away.
    DrivingController* driverOf(Body& b);
    /// The controller's throttle, brake and steering onto the vehicle (made or dropped as needed).
    void drive(Body& b);
    /// Tells each driving controller its vehicle's forward speed in km/h after the step.
    void reportSpeeds();

    // ---- walkers -----------------------------------------------------------------------

    /// A walking controller came: its ghost capsule and character join the world.
    void addWalker(WalkerController& w);
    /// A walking controller went: its character leaves the world.
    void removeWalker(const WalkerController& w);
    /// Before a step: a script's placing and the step's move onto each character.
    void walkersIn();
    /// After a step: each character's position and ground contact back to its walker.
    void walkersOut();

    // ---- the step ----------------------------------------------------------------------

    /// One fixed step: the scene in, Bullet steps, the results out, detection at the end.
    void step(float dt);
    /// The collider behind a Bullet object (and a compound child index); null for a character.
    Collider* colliderOf(const btCollisionObject* o, int index) const;
    /// The touching pairs from the manifolds, in manifold order.
    void collect(std::vector<ColliderPair>& out);
    /// Whether collect would now give what it gave last: no manifold was made or freed, and
    /// those a detection looked at since give the pairs they gave (then they are taken as
    /// read, as collect would).
    bool pairsUnchanged();
    /// Whether both objects of a manifold sleep now and neither was sent to sleep by hand in
    /// this step (see ManifoldSeen).
    bool bothAsleep(const btCollisionObject* o0, const btCollisionObject* o1) const {
        return !o0->isActive() && !o1->isActive() && o0->getUserIndex2() != stepNumber &&
               o1->getUserIndex2() != stepNumber;
    }
    /// The touching pairs of one manifold.
    void pairsOf(const btPersistentManifold& m, std::vector<ColliderPair>& out);
    /// Whether one manifold's touching pairs are still `count` pairs from `was` on.
    bool pairsStill(const btPersistentManifold& m, const ColliderPair* was, size_t count) const;
    /// Hands each touching pair of one manifold to `take` in order, while it returns true;
    /// false if `take` stopped the walk.
    template <class Take>
    bool eachPairOf(const btPersistentManifold& m, Take&& take) const;
    /// Appends the impacts of the step just taken (ContactBackend::collectImpacts).
    void collectImpacts(std::vector<Impact>& out);
    /// The scene is going: everything leaves the world, nothing is woken.
    void clear();
};

}  // namespace rc
