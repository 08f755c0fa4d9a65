#include "platform/physics/bullet_backend.h"

// Entries, bodies with their compounds, sleep and the step; the vehicle and the walker
// are in bullet_vehicle.cpp and bullet_walker.cpp. The invariants are in
// bullet_backend_impl.h.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/core/engine.h"
#include "platform/core/matrix_lanes.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_backend_impl.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/walker_controller.h"

namespace rc {

btDefaultCollisionConstructionInfo BulletBackend::Impl::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

void BulletBackend::Impl::join(Collider& c) {
    auto& slot = entries[&c];
    if (slot) return;
    if (!scene) {
        scene = &c.engine();
        scene->movedObjects().setOn(true);
    }
    slot = std::make_unique<Entry>();
    slot->collider = &c;
    slot->serial = c.serial();
    slot->kind = shapeKindOf(c);
    slot->transform = &c.object().transform();
    order.push_back(slot.get());
    onObject[&c.object()].push_back(slot.get());
    under.clear();
    orderDirty = true;
    markDirty(*slot);
}

void BulletBackend::Impl::leave(const Collider& c) {
    auto it = entries.find(&c);
    if (it == entries.end()) return;
    Entry* e = it->second.get();
    detach(*e);
    std::erase(order, e);
    if (e->dirty) std::erase(dirty, e);
    if (auto on = onObject.find(&c.object()); on != onObject.end()) {
        std::erase(on->second, e);
        if (on->second.empty()) onObject.erase(on);
    }
    under.clear();
    entries.erase(it);
    moved = true;
}

void BulletBackend::Impl::markUnder(Object& root) {
    const uint64_t structure = root.engine().structureVersion();
    if (structure != underStructure) {
        under.clear();
        underStructure = structure;
    }
    auto [found, fresh] = under.find(&root);
    std::vector<Entry*>& list = found->entries;
    if (fresh) {
        walk.clear();
        walk.push_back(&root);
        while (!walk.empty()) {
            Object* o = walk.back();
            walk.pop_back();
            if (auto on = onObject.find(o); on != onObject.end())
                list.insert(list.end(), on->second.begin(), on->second.end());
            if (Rigidbody* rb = rigidbodyOn(*o)) {
                if (auto b = bodies.find(rb); b != bodies.end()) {
                    found->bodies.push_back(b->second.get());
                    if (o == &root) found->rootBody = b->second.get();
                }
            }
            for (size_t i = 0; i < o->childCount(); ++i) walk.push_back(o->child(i));
        }
    }
    for (Body* b : found->bodies) b->moved = true;
    // A body's own object moving (the step's pose written back, a script placing it) moves
    // its parts with it: their poses relative to the body stay, so they need no look unless
    // the object's scale changed too.
    Body* moving = nullptr;
    if (Body* b = found->rootBody) {
        const Vec3 scale = root.transform().localScale();
        if (scale == b->scaleSeen) moving = b;
        b->scaleSeen = scale;
    }
    for (Entry* e : list)
        if (!(moving && e->body == moving)) markDirty(*e);
}

void BulletBackend::Impl::detach(Entry& e, std::unique_ptr<btCollisionObject>* keep) {
    if (e.object) {
        const btBroadphaseProxy* box = e.object->getBroadphaseHandle();
        const btVector3 lo = box->m_aabbMin, hi = box->m_aabbMax;
        world.removeCollisionObject(e.object.get());
        std::erase(world.awakeStatics, e.object.get());
        if (keep)
            *keep = std::move(e.object);
        else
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
            std::erase(riders, &e);
        }
    }
    e.body = nullptr;
    e.solidChild = false;
    e.child = -1;
    e.pos = Vec3(NAN);
    e.seenVersion = e.posedVersion = e.riddenVersion = 0;
    markDirty(e);  // to be put into Bullet again
    moved = true;
}

void BulletBackend::Impl::attach(Entry& e, Body* b, std::unique_ptr<btCollisionObject> memory) {
    Collider& c = *e.collider;
    e.trigger = c.isTrigger();
    e.layer = c.layer();
    e.body = b;
    if (b && !e.trigger) {
        e.solidChild = true;
        b->solids.insert(
            std::upper_bound(b->solids.begin(), b->solids.end(), &e,
                             [](const Entry* l, const Entry* r) { return l->serial < r->serial; }),
            &e);
        b->dirty = true;
        return;
    }
    if (memory) {
        // The object Bullet had before, made anew where it was: the same fresh object as
        // one from the heap.
        btCollisionObject* at = memory.get();
        at->~btCollisionObject();
        new (at) btCollisionObject();
        e.object = std::move(memory);
    } else {
        e.object = std::make_unique<btCollisionObject>();
    }
    e.object->setCollisionShape(e.shape.shape.get());
    e.object->setUserIndex(kTagEntry);
    e.object->setUserPointer(&e);
    int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    // Riders are awake in the steps they move in (see step), statics in the steps they
    // are placed in (see placedStatic).
    e.object->setActivationState(b ? ACTIVE_TAG : ISLAND_SLEEPING);
    placeOwn(e);
    int group, mask;
    if (b) {
        ++b->riders;
        if (!b->riderTop) b->riderTop = std::make_unique<RiderTop>();
        riders.insert(
            std::upper_bound(riders.begin(), riders.end(), &e,
                             [](const Entry* l, const Entry* r) { return l->serial < r->serial; }),
            &e);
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

void BulletBackend::Impl::placedStatic(Entry& e, const btVector3* before) {
    const btBroadphaseProxy* box = e.object->getBroadphaseHandle();
    if (e.trigger) {
        if (e.object->getActivationState() != ACTIVE_TAG) {
            e.object->forceActivationState(ACTIVE_TAG);
            awakeTriggers.push_back(&e);
            world.awakeStatics.push_back(e.object.get());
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

const ParentFrame& ParentFrame::of(const Transform& p) {
    const uint64_t version = p.worldVersion();
    if (&p != parent || version != at) {
        parent = &p;
        at = version;
        matrix = p.worldMatrix();
        inverse = glm::inverse(matrix);
        turn = p.rotation();
        unturn = glm::inverse(turn);
    }
    return *this;
}

Vec3 placeUnder(Transform& t, ParentFrame& frame, Vec3 world) {
    const Object* parent = t.object().parent();
    if (!parent) {
        t.setPosition(world);
        return t.position();
    }
    // Transform::setPosition and position() through the parent's world matrix.
    const ParentFrame& f = frame.of(parent->transform());
    t.setLocalPosition(lanes::point(f.inverse, world));
    return lanes::point(f.matrix, t.localPosition());
}

bool BulletBackend::Impl::placeOwn(Entry& e) {
    const Transform& t = e.collider->transform();
    return setOwnPose(e, t.transformPoint(e.collider->center()), t.rotation());
}

bool BulletBackend::Impl::placeRider(Entry& e, uint64_t structure) {
    if (!e.ride) e.ride = std::make_unique<RiderPose>();
    RiderPose& r = *e.ride;
    const Transform* top = &e.body->object->transform();
    if (r.top != top || r.structure != structure) {
        r.chain.clear();
        const Transform* t = e.transform;
        for (; t && t != top;
             t = t->object().parent() ? &t->object().parent()->transform() : nullptr)
            r.chain.push_back({t, 0, Mat4(1.0f)});
        if (!t) {  // not under its body's object: as any own object
            r.top = nullptr;
            return placeOwn(e);
        }
        std::reverse(r.chain.begin(), r.chain.end());
        r.top = top;
        r.structure = structure;
    }
    // Transform's own numbers, link by link from the body's object down: each world
    // matrix is its parent's times its local one, each world rotation its parent's times
    // its local one, normalized. The body's pose is the one its write-back kept, unless
    // something else moved it since.
    RiderTop& from = riderTop(*e.body);
    if (from.posedAt != from.version) {
        from.matrix = top->worldMatrix();
        from.turn = top->rotation();
        from.posedAt = from.version;
    }
    if (r.chain.empty())  // on the body's own object
        return setRiderPose(e, lanes::point(from.matrix, e.collider->center()), from.turn, from);
    // The first link: what the last rider with a first link turned and scaled alike gave,
    // where it is the same product.
    RiderPose::Link& first = r.chain.front();
    const Transform& firstT = *first.transform;
    if (firstT.version() != first.localAt) {
        first.local = firstT.localMatrix();
        first.localAt = firstT.version();
    }
    Mat4 placed;
    if (from.columnsAt != from.posedAt ||
        std::memcmp(from.columnsOf, &first.local[0], sizeof from.columnsOf) != 0) {
        for (int k = 0; k < 3; ++k) {
            from.columnsOf[k] = first.local[k];
            from.columns[k] = lanes::column(from.matrix, first.local[k]);
        }
        from.columnsAt = from.posedAt;
    }
    placed[0] = from.columns[0];
    placed[1] = from.columns[1];
    placed[2] = from.columns[2];
    placed[3] = lanes::column(from.matrix, first.local[3]);
    const Quat firstTurn = firstT.localRotation();
    if (from.turnAt != from.posedAt ||
        std::memcmp(&from.turnOf, &firstTurn, sizeof firstTurn) != 0) {
        from.turnOf = firstTurn;
        from.sharedTurn = lanes::turn(from.turn, firstTurn);
        from.turnAt = from.posedAt;
    }
    Quat turn = from.sharedTurn;
    // The links further down, one product each.
    for (size_t i = 1; i < r.chain.size(); ++i) {
        RiderPose::Link& link = r.chain[i];
        const Transform& t = *link.transform;
        if (t.version() != link.localAt) {
            link.local = t.localMatrix();
            link.localAt = t.version();
        }
        placed = lanes::product(placed, link.local);
        turn = lanes::turn(turn, t.localRotation());
    }
    return setRiderPose(e, lanes::point(placed, e.collider->center()), turn, from);
}

bool BulletBackend::Impl::setOwnPose(Entry& e, Vec3 p, Quat q) {
    if (p == e.pos && q == e.rot) return false;
    e.pos = p;
    e.rot = q;
    const btTransform placed = pose(p, q);
    e.object->setWorldTransform(placed);
    e.object->setInterpolationWorldTransform(placed);
    return true;
}

bool BulletBackend::Impl::setRiderPose(Entry& e, Vec3 p, Quat q, RiderTop& top) {
    if (p == e.pos && q == e.rot) return false;
    e.pos = p;
    e.rot = q;
    if (std::memcmp(&q, &top.basisOf, sizeof q) != 0) {  // pose()'s basis of it
        top.basis = btMatrix3x3(bt(q));
        top.basisOf = q;
    }
    const btTransform placed(top.basis, bt(p));
    e.object->setWorldTransform(placed);
    e.object->setInterpolationWorldTransform(placed);
    return true;
}

bool BulletBackend::Impl::localPose(Entry& e, const Body& b) {
    const Transform& t = e.collider->transform();
    const Quat inv = glm::inverse(b.object->transform().rotation());
    const Vec3 p =
        inv * (t.transformPoint(e.collider->center()) - b.object->transform().position());
    const Quat q = inv * t.rotation();
    if (samePartPose(p, q, e.pos, e.rot)) return false;
    e.pos = p;
    e.rot = q;
    return true;
}

Body& BulletBackend::Impl::bodyFor(Rigidbody& rb) {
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
        under.clear();
    }
    return *slot;
}

void BulletBackend::Impl::refreshEntries() {
    if (orderDirty) {
        std::sort(order.begin(), order.end(),
                  [](const Entry* l, const Entry* r) { return l->serial < r->serial; });
        orderDirty = false;
    }
    if (scene) {
        scene->movedObjects().take(movedObjects);
        for (const MovedObjects::Listed& l : movedObjects)
            if (!l.ref.expired()) markUnder(*l.object);
    }
    const uint64_t made = Rigidbody::madeCount();
    const uint64_t structure = scene ? scene->structureVersion() : 0;
    const bool all = structure != scannedStructure || made != scannedBodies;
    scannedStructure = structure;
    scannedBodies = made;
    if (!all && dirty.empty()) return;  // nothing moved, changed, came or went
    // Looked at in serial order, as a look at every entry would: the same Bullet calls in
    // the same order. Entries taken off a body during the looks are listed for the next.
    looking.swap(dirty);
    dirty.clear();
    for (Entry* e : looking) e->dirty = false;
    if (all) {
        looking = order;
    } else {
        std::sort(looking.begin(), looking.end(),
                  [](const Entry* l, const Entry* r) { return l->serial < r->serial; });
    }
    for (size_t i = 0; i < looking.size(); ++i) {
        // Fetch the next colliders while this one is looked at.
        if (i + 4 < looking.size()) {
            __builtin_prefetch(looking[i + 4]->collider);
            __builtin_prefetch(looking[i + 4]->transform);
        }
        look(*looking[i], made);
    }
    looking.clear();
}

void BulletBackend::Impl::look(Entry& entry, uint64_t made) {
    Entry* e = &entry;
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
    if (!placed || b != e->body || c.isTrigger() != e->trigger || c.layer() != e->layer ||
        !sameShape) {
        // A new layer goes in anew too: Bullet filters pairs by layer only as they form.
        // A collider on no body that only took another shape (a pile that grows) leaves and
        // comes back the same way, its object and a box shape made afresh in the memory they
        // had, and attach has placed it where it is now.
        const bool reshaped = remakeInPlace && placed && e->object && !e->body && !b &&
                              c.isTrigger() == e->trigger && c.layer() == e->layer;
        std::unique_ptr<btCollisionObject> kept;
        detach(*e, reshaped ? &kept : nullptr);
        if (!sameShape || !e->shape.shape) {
            e->key = shapeKeyOf(c, e->kind, e->scale, b != nullptr);
            if (reshaped)
                remakeShape(e->shape, e->key);
            else
                e->shape = buildShape(e->key);
        }
        attach(*e, b, std::move(kept));
        e->seenVersion = version;
        e->seenBodies = made;
        // A pose that is a number is the one look would work out below (a NaN one is
        // placed again at every look, as before).
        if (remakeInPlace && !b && e->pos == e->pos && e->rot == e->rot) {
            e->posedVersion = version;
            e->posedCenter = c.center();
        }
    }
    // A pose is worked out again only when the chain or the collider's center moved.
    const bool posed = e->posedVersion == version && e->posedCenter == c.center();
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
        e->posedCenter = c.center();
    }
}

void BulletBackend::Impl::dropBody(Body& b) {
    dropVehicle(b);
    if (b.inWorld) leaveWorld(b);
    b.body.reset();
    b.motion.reset();
    b.compound.reset();
    moved = true;
}

void BulletBackend::Impl::removeBody(Body& b) {
    for (Entry* e : order)
        if (e->body == &b) detach(*e);
    dropBody(b);
    std::erase(bodyOrder, &b);
    std::erase(kinematicBodies, &b);
    under.clear();
    bodies.erase(b.rb);
}

void BulletBackend::Impl::rebuild(Body& b) {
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
        setKinematic(b, !b.rb->isKinematic);  // force applyKind below
    } else {
        b.body->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);
    b.mass = -1;
    dropVehicle(b);  // the wheels were placed for the old shape
    moved = true;
}

namespace {

/// Whether v == a and w == b as glm compares them (each component's difference, made
/// positive, is not above 0: a NaN or an infinity is never equal), four lanes at a time.
bool sameMotion(const Vec3& v, const Vec3& w, const Vec3& a, const Vec3& b) {
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const auto same = [&](__m128 x, __m128 y) {
        return _mm_cmple_ps(_mm_and_ps(_mm_sub_ps(y, x), magnitude), _mm_setzero_ps());
    };
    const __m128 both =
        _mm_and_ps(same(_mm_setr_ps(v.x, v.y, v.z, w.x), _mm_setr_ps(a.x, a.y, a.z, b.x)),
                   same(_mm_setr_ps(w.y, w.z, 0.0f, 0.0f), _mm_setr_ps(b.y, b.z, 0.0f, 0.0f)));
    return _mm_movemask_ps(both) == 0xF;
#else
    return v == a && w == b;
#endif
}

}  // namespace

float BulletBackend::Impl::massOf(const Rigidbody& rb) {
    return rb.mass > 0 ? rb.mass : 1;
}

bool BulletBackend::Impl::kindApplied(const Body& b) {
    const Rigidbody& rb = *b.rb;
    return b.inWorld && rb.isKinematic == b.kinematic && massOf(rb) == b.mass &&
           rb.useGravity == b.gravity;
}

void BulletBackend::Impl::applyKind(Body& b) {
    if (kindApplied(b)) return;
    Rigidbody& rb = *b.rb;
    const float mass = massOf(rb);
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
    setKinematic(b, rb.isKinematic);
    b.mass = mass;
    b.gravity = rb.useGravity;
    world.addRigidBody(&body, b.group,
                       b.group == kWalkerBody ? (kStatic | kMoving | kWalkerBody)
                                              : (kStatic | kMoving | kWalkerBody | kCharacter));
    b.inWorld = true;
    wake(b);
    moved = true;
}

void BulletBackend::Impl::leaveWorld(Body& b) {
    const btBroadphaseProxy* box = b.body->getBroadphaseHandle();
    const btVector3 lo = box->m_aabbMin, hi = box->m_aabbMax;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
    wakeAround(lo, hi);
}

void BulletBackend::Impl::wake(Body& b) {
    if (!b.inWorld) return;
    b.restWritten = false;
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    world.woke(*b.body);
}

void BulletBackend::Impl::wakeAround(btVector3 lo, btVector3 hi) {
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
    for (Body* b : vehicleBodies)
        if (asleep(*b) && reachMeets(*b, lo, hi)) wake(*b);
}

bool BulletBackend::Impl::reachMeets(const Body& b, const btVector3& lo, const btVector3& hi) {
    const btBroadphaseProxy* box = b.body->getBroadphaseHandle();
    const float r = b.vehicle->reach;
    const btVector3 grow(r, r, r);
    return TestAabbAgainstAabb2(box->m_aabbMin - grow, box->m_aabbMax + grow, lo, hi);
}

bool BulletBackend::Impl::awakeInReach(const Body& b) {
    if (bodyOrder.size() <= kFewBodies && !world.walkEverything) {
        // What the broadphase's query below finds, from the other side: each awake body's
        // leaf in the broadphase's tree held against the reach, as the query holds the
        // leaves it comes to.
        bool reachMade = false;
        btDbvtVolume reach;
        for (const Body* o : bodyOrder) {
            if (o == &b || !o->inWorld || !o->body->isActive()) continue;
            if (!reachMade) {
                reach = reachOf(b);
                reachMade = true;
            }
            const auto* proxy = static_cast<const btDbvtProxy*>(o->body->getBroadphaseHandle());
            if (Intersect(proxy->leaf->volume, reach)) return true;
        }
        return false;
    }
    // Only an awake body counts: with none in the world the search would find nothing.
    if (std::none_of(bodyOrder.begin(), bodyOrder.end(),
                     [&](const Body* o) { return o != &b && o->inWorld && o->body->isActive(); }))
        return false;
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
    const btDbvtVolume reach = reachOf(b);
    broadphase.aabbTest(reach.Mins(), reach.Maxs(), finder);
    return finder.found;
}

btDbvtVolume BulletBackend::Impl::reachOf(const Body& b) {
    const btBroadphaseProxy* box = b.body->getBroadphaseHandle();
    const float r = b.vehicle->reach;
    const btVector3 grow(r, r, r);
    return btDbvtVolume::FromMM(box->m_aabbMin - grow, box->m_aabbMax + grow);
}

void BulletBackend::Impl::stillVehicle(Body& b, float dt) {
    if (!b.vehicle || !b.inWorld || b.kinematic || asleep(b)) return;
    const btTransform& now = b.body->getWorldTransform();
    const float shift = (now.getOrigin() - bt(b.pos)).length();
    if (shift < kSleepSpeed * dt) {  // moved too little: how far did it turn?
        // The turn from the sine of its half angle: the cosine (what Bullet's angle reads)
        // loses small turns to rounding.
        const btQuaternion turn = now.getRotation() * bt(b.rot).inverse();
        const float turned =
            2 * std::asin(std::min(1.0f, btVector3(turn.x(), turn.y(), turn.z()).length()));
        if (turned < kSleepTurn * dt) return;
    }
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    world.woke(*b.body);
}

void BulletBackend::Impl::setKinematic(Body& b, bool kinematic) {
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    if (!kinematic) {
        std::erase(kinematicBodies, &b);
        return;
    }
    kinematicBodies.insert(
        std::upper_bound(kinematicBodies.begin(), kinematicBodies.end(), &b,
                         [](const Body* l, const Body* r) { return l->order < r->order; }),
        &b);
}

void BulletBackend::Impl::settle() {
    for (Body* b : kinematicBodies)
        if (b->inWorld && b->body->getActivationState() == ACTIVE_TAG) sleepNow(*b->body);
    for (Entry* e : awakeTriggers) sleepNow(*e->object);
    awakeTriggers.clear();
    world.awakeStatics.clear();
}

void BulletBackend::Impl::sleepNow(btCollisionObject& o) {
    if (o.getActivationState() == ISLAND_SLEEPING) return;  // as it is
    if (o.isActive()) o.setUserIndex2(stepNumber);
    o.forceActivationState(ISLAND_SLEEPING);
}

void BulletBackend::Impl::syncBodyIn(Body& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const Transform& t = b.object->transform();
    const bool unmoved = bodiesStill && !b.moved && b.posedVersion != 0;
    b.moved = false;
    const uint64_t version = unmoved ? b.posedVersion : t.worldVersion();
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

void BulletBackend::Impl::syncBodyOut(Body& b) {
    if (!b.inWorld || b.kinematic) return;
    const bool resting = asleep(b);
    if (resting && b.restWritten) return;  // nothing moved it since
    b.restWritten = resting;
    const btTransform& w = b.body->getWorldTransform();
    Transform& t = b.object->transform();
    // What the object reads back, so the next step can tell a script's move from ours.
    if (const Object* parent = t.object().parent()) {
        // Transform's setPosition, setRotation and their reads, through the parent's frame.
        const ParentFrame& f = b.parentFrame.of(parent->transform());
        t.setLocalPosition(lanes::point(f.inverse, rcv(w.getOrigin())));
        b.pos = lanes::point(f.matrix, t.localPosition());
        b.rot = t.setRotationUnder(f.turn, f.unturn, f.at, rcq(w.getRotation()));
        b.posedVersion = t.worldVersionUnder(f.at);
        // Its riders follow from the pose just written, through the same frame.
        if (RiderTop* top = b.riderTop.get()) {
            top->matrix = t.worldMatrixUnder(f.matrix, f.at);
            top->turn = b.rot;
            top->posedAt = b.posedVersion;
        }
    } else {
        t.setPosition(rcv(w.getOrigin()));
        b.pos = t.position();
        t.setRotation(rcq(w.getRotation()));
        b.rot = t.rotation();
        b.posedVersion = t.worldVersion();
        if (RiderTop* top = b.riderTop.get()) {
            top->matrix = t.worldMatrix();
            top->turn = b.rot;
            top->posedAt = b.posedVersion;
        }
    }
    b.rb->velocity = b.vel = rcv(b.body->getLinearVelocity());
    b.rb->angularVelocity = b.angVel = rcv(b.body->getAngularVelocity());
}

void BulletBackend::Impl::refreshBodies() {
    // A rigid body is destroyed (and later freed) only with a change of structure: while the
    // structure is what it was at the last look, every body seen alive then still is.
    const uint64_t structure = scene ? scene->structureVersion() : 0;
    const bool alive = scene && structure == bodiesCheckedAt;
    // With the same structure and bodies, a body's pose changed only if its object or an
    // ancestor was listed as moved (markUnder then marked it).
    bodiesStill = alive && Rigidbody::madeCount() == bodiesCheckedMade;
    bodiesCheckedAt = structure;
    bodiesCheckedMade = Rigidbody::madeCount();
    const bool passOver = bodiesStill && !world.walkEverything;
    const uint64_t drivers = DrivingController::madeCount();
    // A long list is walked fetching ahead; a short one is in the cache already.
    const bool fetchAhead = bodyOrder.size() > kFetchAheadBodies;
    if (fetchAhead) {
        // The first bodies' fields are fetched here; the loop fetches the later ones ahead.
        for (size_t i = 0; i < 16; ++i) {
            __builtin_prefetch(bodyOrder[i]->rb);
            __builtin_prefetch(reinterpret_cast<const char*>(bodyOrder[i]->rb) + 64);
        }
    }
    for (size_t i = 0; i < bodyOrder.size();) {
        // Fetch what the next bodies' looks read while this one is looked at: the bodies a
        // little ahead, and the rigid body and object of those nearer.
        if (fetchAhead) {
            if (i + 32 < bodyOrder.size()) {
                __builtin_prefetch(bodyOrder[i + 32]);
                __builtin_prefetch(reinterpret_cast<const char*>(bodyOrder[i + 32]) + 64);
            }
            if (i + 16 < bodyOrder.size()) {
                const Body& next = *bodyOrder[i + 16];
                __builtin_prefetch(next.rb);  // its fields span two lines
                __builtin_prefetch(reinterpret_cast<const char*>(next.rb) + 64);
            }
        }
        Body& b = *bodyOrder[i];
        if ((!alive && (b.owner.expired() || b.rb->isDestroyed())) ||
            (b.solids.empty() && b.riders == 0)) {
            removeBody(b);
            continue;
        }
        ++i;
        if (b.dirty) rebuild(b);
        if (!b.body) continue;
        // A body nothing touched since its last look (not moved, its kind, mass, gravity and
        // velocities as Bullet has them) is left as it is: applyKind and syncBodyIn would find
        // nothing to do, and without a driving controller neither would drive.
        const Rigidbody& rb = *b.rb;
        const bool untouched =
            passOver && !b.moved && b.posedVersion != 0 && kindApplied(b) &&
            (b.kinematic || sameMotion(rb.velocity, rb.angularVelocity, b.vel, b.angVel));
        if (untouched && !b.vehicle && b.seenDrivers == drivers && b.driver.expired()) continue;
        if (!untouched) {
            applyKind(b);  // returns at once when Bullet has the kind already
            syncBodyIn(b);
        }
        // A body that has no vehicle and had no driving controller when the last one was
        // made has none now: drive would find none and do nothing.
        if (b.vehicle || b.seenDrivers != drivers || !b.driver.expired()) drive(b);
    }
}

void BulletBackend::Impl::writeBack(float dt) {
    if (world.walkEverything) {
        for (Body* b : bodyOrder) {
            stillVehicle(*b, dt);
            syncBodyOut(*b);
        }
        return;
    }
    // A body that slept through the whole step, its rest written back since it last moved,
    // is left as it is: stillVehicle and syncBodyOut would find nothing to do. The others
    // are the bodies Bullet had awake at some time in the step, taken in body order.
    written.clear();
    for (const auto* list : {&world.mayBeAwake(), &world.fellAsleep()})
        for (btRigidBody* body : *list) {
            assert(body->getUserIndex() == kTagBody);
            written.push_back(static_cast<Body*>(body->getUserPointer()));
        }
    const auto byOrder = [](const Body* l, const Body* r) { return l->order < r->order; };
    if (!std::is_sorted(written.begin(), written.end(), byOrder))
        std::sort(written.begin(), written.end(), byOrder);
    for (Body* b : written) {
        stillVehicle(*b, dt);
        syncBodyOut(*b);
    }
#ifndef NDEBUG
    for (const Body* b : bodyOrder)
        assert(std::binary_search(written.begin(), written.end(), b, byOrder) || !b->inWorld ||
               b->kinematic || (asleep(*b) && b->restWritten));
#endif
}

void BulletBackend::Impl::placeRiders() {
    // Triggers riding on a body follow it to where it ended the step. One that did not
    // move sleeps: its pairs with what sleeps too keep their contacts.
    placedRiders.clear();
    const bool plain = world.walkEverything;
    const uint64_t structure = scene ? scene->structureVersion() : 0;
    // No transform took another pose or was made, and no collider came, went or changed
    // since the last pass: every rider's chain and center are as they were then.
    const RidersSeen now{Transform::lastVersion(), structure, Rigidbody::madeCount(), colliderNews};
    const bool unchanged = !plain && now == ridersSeen;
    // A center changes only through its collider, which counts as news.
    const bool centersAsSeen = !plain && now.colliders == ridersSeen.colliders;
    ridersSeen = now;
    if (unchanged) {
        for (Entry* e : riders) {
            assert(e->transform->worldVersion() == e->riddenVersion &&
                   e->collider->center() == e->riddenCenter);
            sleepNow(*e->object);
        }
        return;
    }
    for (Entry* e : riders) {
        // Worked out again only when its chain or its center moved since it was placed.
        const uint64_t version = plain ? e->transform->worldVersion() : riderVersion(*e, structure);
        bool still = version == e->riddenVersion;
        if (still && !centersAsSeen) still = e->collider->center() == e->riddenCenter;
        if (still) {
            assert(e->collider->center() == e->riddenCenter);
            sleepNow(*e->object);
            continue;
        }
        e->riddenVersion = version;
        e->riddenCenter = e->collider->center();
        if (plain ? placeOwn(*e) : placeRider(*e, structure)) {
            e->object->forceActivationState(ACTIVE_TAG);
            placedRiders.push_back(e->object.get());
        } else {
            sleepNow(*e->object);
        }
    }
}

void BulletBackend::Impl::step(float dt) {
    const stepclock::Mark t0 = stepclock::nowIf(timed);
    ++stepNumber;
    refreshEntries();
    refreshBodies();
    walkersIn();
    const stepclock::Mark t1 = stepclock::nowIf(timed);
    world.skipNextDetection = !moved;
    world.stepSimulation(dt, 0);
    const stepclock::Mark t2 = stepclock::nowIf(timed);
    settle();
    writeBack(dt);
    walkersOut();
    reportSpeeds();
    placeRiders();
    const stepclock::Mark t3 = stepclock::nowIf(timed);
    // The moved riders' boxes, in rider order, are the first part of the detection: Bullet
    // would work them out itself, and nothing else touches its broadphase in between.
    for (btCollisionObject* o : placedRiders) world.updateSingleAabb(o);
    world.performDiscreteCollisionDetection();
    moved = false;
    if (timed) {
        stepEnd = stepclock::now();  // where the pairs' time starts too (collect follows)
        timing.syncIn += stepclock::seconds(t0, t1);
        timing.bullet += stepclock::seconds(t1, t2) + stepclock::seconds(t3, stepEnd);
        timing.syncOut += stepclock::seconds(t2, t3);
        ++timing.steps;
    }
}

Collider* BulletBackend::Impl::colliderOf(const btCollisionObject* o, int index) const {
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

void BulletBackend::Impl::collect(std::vector<ColliderPair>& out) {
    const size_t base = out.size();
    const int n = dispatcher.getNumManifolds();
    seenNext.clear();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool asleep = bothAsleep(o0, o1);
        const size_t first = out.size();
        const auto slot = static_cast<size_t>(i);
        if (asleep && slot < seen.size() && seen[slot].asleep && seen[slot].manifold == m &&
            seen[slot].o0 == o0 && seen[slot].o1 == o1) {
            const ManifoldSeen& was = seen[slot];
            for (size_t k = was.first; k < was.first + was.count; ++k) out.push_back(seenPairs[k]);
        } else {
            pairsOf(*m, out);
        }
        seenNext.push_back({m, o0, o1, first - base, out.size() - first, asleep});
    }
    seen.swap(seenNext);
    seenPairs.assign(out.begin() + static_cast<std::ptrdiff_t>(base), out.end());
    collected = true;
    slotsFound = false;
    dispatcher.taken();
    if (timed) timing.pairs += stepclock::seconds(stepEnd, stepclock::now());
}

namespace {
using ObjectPair = std::pair<const void*, const void*>;
/// A pair of objects as the pair tables key it, whichever way round it came.
ObjectPair inAddressOrder(const void* a, const void* b) {
    return std::less<const void*>()(b, a) ? ObjectPair{b, a} : ObjectPair{a, b};
}
}  // namespace

bool BulletBackend::Impl::pairsUnchanged() {
    if (!collected || dispatcher.remade) return false;
    if (dispatcher.looked.empty()) return true;
    if (!slotsFound) {
        slotOfPair.reset(seen.size());
        seenNextOfPair.assign(seen.size(), PairSlots::kNone);
        checkedIn.assign(seen.size(), 0);
        for (size_t i = seen.size(); i-- > 0;) {
            const ObjectPair key = inAddressOrder(seen[i].o0, seen[i].o1);
            seenNextOfPair[i] = slotOfPair.put(key.first, key.second, static_cast<uint32_t>(i));
        }
        slotsFound = true;
    }
    // A pair looked at by both of the step's detections is read once: its slots are marked
    // with this check's round.
    if (++checkRound == 0) {  // the rounds wrapped: no slot may seem read in this one
        std::fill(checkedIn.begin(), checkedIn.end(), 0);
        checkRound = 1;
    }
    const uint32_t round = checkRound;
    for (const auto& [o0, o1] : dispatcher.looked) {
        const ObjectPair key = inAddressOrder(o0, o1);
        // No slot: no manifold, and none was made.
        for (uint32_t i = slotOfPair.find(key.first, key.second); i != PairSlots::kNone;
             i = seenNextOfPair[i]) {
            if (checkedIn[i] == round) continue;
            checkedIn[i] = round;
            ManifoldSeen& was = seen[i];
            if (!pairsStill(*was.manifold, seenPairs.data() + was.first, was.count))
                return false;  // collect reads them all, timed from the step's end
            was.asleep = bothAsleep(was.o0, was.o1);
        }
    }
    dispatcher.taken();
    if (timed) timing.pairs += stepclock::seconds(stepEnd, stepclock::now());
    return true;
}

template <class Take>
bool BulletBackend::Impl::eachPairOf(const btPersistentManifold& m, Take&& take) const {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const int points = m.getNumContacts();
    if (points == 0) return true;
    const bool sensor = !o0->hasContactResponse() || !o1->hasContactResponse();
    const float limit = sensor ? 0.0f : kTouch;
    if (o0->getUserIndex() == kTagEntry && o1->getUserIndex() == kTagEntry) {
        // One collider on each side: the pair counts once if any point touches.
        for (int j = 0; j < points; ++j) {
            if (m.getContactPoint(j).getDistance() > limit) continue;
            return take(ColliderPair{static_cast<const Entry*>(o0->getUserPointer())->collider,
                                     static_cast<const Entry*>(o1->getUserPointer())->collider});
        }
        return true;
    }
    Collider* last0 = nullptr;
    Collider* last1 = nullptr;
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        if (pt.getDistance() > limit) continue;
        Collider* c0 = colliderOf(o0, pt.m_index0);
        Collider* c1 = colliderOf(o1, pt.m_index1);
        if (!c0 || !c1 || (c0 == last0 && c1 == last1)) continue;
        if (!take(ColliderPair{c0, c1})) return false;
        last0 = c0;
        last1 = c1;
    }
    return true;
}

void BulletBackend::Impl::pairsOf(const btPersistentManifold& m, std::vector<ColliderPair>& out) {
    eachPairOf(m, [&out](const ColliderPair& p) {
        out.push_back(p);
        return true;
    });
}

bool BulletBackend::Impl::pairsStill(const btPersistentManifold& m, const ColliderPair* was,
                                     size_t count) const {
    size_t k = 0;
    const bool walked = eachPairOf(m, [&](const ColliderPair& p) {
        if (k == count || was[k].a != p.a || was[k].b != p.b) return false;
        ++k;
        return true;
    });
    return walked && k == count;
}

// A contact point is fresh until the solver has pushed on it once. Each step refreshes
// the points twice (Bullet's own detection and ours after it), so a point made in one step
// is seen with a lifetime of 1 and no impulse yet, and with 3 and the blow's impulse after
// the next. Older points are resting or sliding contacts, whose impulses only hold bodies
// up.
constexpr int kFreshContact = 3;

void BulletBackend::Impl::collectImpacts(std::vector<Impact>& out) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        const btRigidBody* b0 = btRigidBody::upcast(o0);
        const btRigidBody* b1 = btRigidBody::upcast(o1);
        const float inverseMass = (b0 ? b0->getInvMass() : 0) + (b1 ? b1->getInvMass() : 0);
        if (!(inverseMass > 0)) continue;  // nothing here can be moved by a blow
        float impulse = 0, strongest = 0;
        const btManifoldPoint* at = nullptr;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getLifeTime() > kFreshContact || !(pt.getAppliedImpulse() > 0)) continue;
            impulse += pt.getAppliedImpulse();
            if (pt.getAppliedImpulse() > strongest) strongest = pt.getAppliedImpulse(), at = &pt;
        }
        if (!at) continue;
        Collider* c0 = colliderOf(o0, at->m_index0);
        Collider* c1 = colliderOf(o1, at->m_index1);
        if (!c0 || !c1) continue;
        out.push_back({c0, c1, rcv(at->getPositionWorldOnB()), impulse, impulse * inverseMass});
    }
}

void BulletBackend::Impl::clear() {
    clearing = true;
    while (!walkers.empty()) removeWalker(*walkers.back()->walker);
    for (Entry* e : order) detach(*e);
    for (Body* b : bodyOrder) dropBody(*b);
    order.clear();
    entries.clear();
    onObject.clear();
    under.clear();
    seen.clear();
    seenPairs.clear();
    collected = false;
    riders.clear();
    ridersSeen = {};
    dirty.clear();
    bodyOrder.clear();
    vehicleBodies.clear();
    kinematicBodies.clear();
    bodies.clear();
    awakeTriggers.clear();
    world.awakeStatics.clear();
    moved = true;
    clearing = false;
}

BulletBackend::BulletBackend(PhysicsWorld& world) : impl_(std::make_unique<Impl>(world)) {}
BulletBackend::~BulletBackend() = default;

void BulletBackend::step(float dt) {
    impl_->step(dt);
}
void BulletBackend::collectPairs(std::vector<ColliderPair>& out) {
    impl_->collect(out);
}
bool BulletBackend::pairsUnchanged() {
    return impl_->pairsUnchanged();
}
void BulletBackend::collectImpacts(std::vector<Impact>& out) {
    impl_->collectImpacts(out);
}
void BulletBackend::colliderJoined(Collider& collider) {
    ++impl_->colliderNews;
    impl_->join(collider);
}
void BulletBackend::colliderChanged(Collider& collider) {
    ++impl_->colliderNews;
    if (auto it = impl_->entries.find(&collider); it != impl_->entries.end())
        impl_->markDirty(*it->second);
}
void BulletBackend::colliderLeft(Collider& collider) {
    ++impl_->colliderNews;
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
    if (on) stepclock::calibrate();  // measured now, outside the timed steps
    impl_->timed = on;
}
void BulletBackend::setRemakeInPlace(bool on) {
    impl_->remakeInPlace = on;
}
void BulletBackend::setWalkEverything(bool on) {
    impl_->world.walkEverything = on;
    impl_->dispatcher.walkEverything = on;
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

std::vector<float> BulletBackend::ownPose(const Collider& c) const {
    auto it = impl_->entries.find(&c);
    if (it == impl_->entries.end() || !it->second->object) return {};
    const btCollisionObject& o = *it->second->object;
    std::vector<float> out(32);
    o.getWorldTransform().getOpenGLMatrix(out.data());
    o.getInterpolationWorldTransform().getOpenGLMatrix(out.data() + 16);
    const btBroadphaseProxy* box = o.getBroadphaseHandle();
    for (int i = 0; i < 3; ++i) {
        out.push_back(box->m_aabbMin[i]);
        out.push_back(box->m_aabbMax[i]);
    }
    out.push_back(o.isActive() ? 1.0f : 0.0f);
    return out;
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
