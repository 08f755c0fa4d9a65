#include "platform/physics/stepped_world.h"

// Each pass here is Bullet's own loop over a list instead of over every object; the
// comments say what the left-out objects would have gone through.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <new>

namespace rc {

namespace {

bool isBody(const btCollisionObject& o) {
    return btRigidBody::upcast(&o) != nullptr;
}
/// Not a rigid body, and static: awake only when woken by hand, island fields fixed.
bool isStill(const btCollisionObject& o) {
    return !isBody(o) && o.isStaticObject();
}
/// Not a rigid body, and static or kinematic: its island fields are the same every step.
bool isOutOfIslands(const btCollisionObject& o) {
    return !isBody(o) && o.isStaticOrKinematicObject();
}

bool nought(const btVector3& v) {
    return std::bit_cast<uint32_t>(v.x()) == 0 && std::bit_cast<uint32_t>(v.y()) == 0 &&
           std::bit_cast<uint32_t>(v.z()) == 0;
}
/// A dynamic body the dynamic passes leave as it is: asleep (and let sleep), with no
/// velocity and no force. Bullet clears both while a body sleeps.
bool leftAlone(const btRigidBody& b) {
    return b.getActivationState() == ISLAND_SLEEPING && !gDisableDeactivation &&
           gDeactivationTime != btScalar(0.) && nought(b.getLinearVelocity()) &&
           nought(b.getAngularVelocity()) && nought(b.getTotalForce()) &&
           nought(b.getTotalTorque());
}
int placeOf(const btRigidBody& b) {
    return b.getUserIndex3() >> 1;
}
bool isListed(const btRigidBody& b) {
    return (b.getUserIndex3() & 1) != 0;
}

}  // namespace

/// Bullet's island passes over the objects that can be in an island or whose fields the
/// solver writes: every object but those out of islands, which come out of Bullet's passes
/// with no island (-1), the companion of a static object (-2) and a whole hit fraction,
/// every step, and are given those when they come.
class SteppedWorld::Islands : public btSimulationIslandManager {
public:
    explicit Islands(SteppedWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* collisions, btDispatcher* dispatcher) override {
        if (world_.walkEverything) {
            btSimulationIslandManager::updateActivationState(collisions, dispatcher);
            return;
        }
        world_.refreshLists();
        world_.checkLists();
        int index = 0;
        for (btCollisionObject* o : world_.islanded_) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        findUnions(dispatcher, collisions);
    }

    void storeIslandActivationState(btCollisionWorld* collisions) override {
        if (world_.walkEverything) {
            btSimulationIslandManager::storeIslandActivationState(collisions);
            return;
        }
        int index = 0;
        for (btCollisionObject* o : world_.islanded_) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    SteppedWorld& world_;
};

SteppedWorld::SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Bullet's own manager goes as its destructor would take it; ours is freed the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(Islands), 16)) Islands(*this);
    m_ownsIslandManager = true;
}

void SteppedWorld::performDiscreteCollisionDetection() {
    if (skipNextDetection) {
        skipNextDetection = false;
        return;
    }
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
}

void SteppedWorld::updateAabbs() {
    if (walkEverything || m_forceUpdateAllAabbs) {
        btCollisionWorld::updateAabbs();
        return;
    }
    refreshLists();
    checkLists();
    // A static object's box changes only when it is placed, and the backend updates it then;
    // Bullet's walk updates it again only while it is awake, in its place in the world's order.
    woken_.clear();
    for (btCollisionObject* o : awakeStatics)
        if (o->isActive()) woken_.push_back(o);
    std::sort(woken_.begin(), woken_.end(),
              [](const btCollisionObject* l, const btCollisionObject* r) {
                  return l->getWorldArrayIndex() < r->getWorldArrayIndex();
              });
    size_t next = 0;
    for (btCollisionObject* o : boxed_) {
        for (; next < woken_.size() && woken_[next]->getWorldArrayIndex() < o->getWorldArrayIndex();
             ++next)
            updateSingleAabb(woken_[next]);
        if (o->isActive()) updateSingleAabb(o);
    }
    for (; next < woken_.size(); ++next) updateSingleAabb(woken_[next]);
}

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    // Bullet's own, less the sleeping bodies: a sleeping body's velocities are nought (Bullet
    // clears them each step it sleeps), so damping leaves them so, and the predicted pose it
    // would write is read only once the body is awake, which works it out anew first.
    auto predict = [timeStep](btRigidBody* body) {
        if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
            return;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    };
    if (walkEverything) {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) predict(m_nonStaticRigidBodies[i]);
        return;
    }
    refreshAwake();
    for (btRigidBody* body : awake_) predict(body);
}

void SteppedWorld::applyGravity() {
    if (walkEverything) {
        btDiscreteDynamicsWorld::applyGravity();
        return;
    }
    refreshAwake();
    checkAwake();
    for (btRigidBody* body : awake_)
        if (body->isActive()) body->applyGravity();
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    if (walkEverything) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    refreshAwake();
    releasePredictiveContacts();
    if (!awake_.empty())
        createPredictiveContactsInternal(awake_.data(), static_cast<int>(awake_.size()), timeStep);
}

void SteppedWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (walkEverything) {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        return;
    }
    refreshAwake();
    refreshLists();
    // An island wakes whole when one of its objects is awake; what was awake then is listed,
    // so the islands to look at afterwards are theirs.
    seedIslands_.clear();
    auto seed = [this](const btCollisionObject* o) {
        if (o->getActivationState() != ISLAND_SLEEPING && o->getIslandTag() >= 0)
            seedIslands_.push_back(o->getIslandTag());
    };
    for (const btRigidBody* body : awake_) seed(body);
    for (const btCollisionObject* o : unbodied_) seed(o);
    // A moved kinematic body wakes what it touches, found only through the manifolds.
    rescanAwake_ = std::any_of(kinematic_.begin(), kinematic_.end(), [](const btRigidBody* b) {
        return b->getActivationState() != ISLAND_SLEEPING;
    });
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    listWokenIslands();
}

void SteppedWorld::listWokenIslands() {
    if (rescanAwake_) {
        rescanAwake_ = false;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (!leftAlone(*m_nonStaticRigidBodies[i])) listAwake(*m_nonStaticRigidBodies[i]);
        return;
    }
    if (seedIslands_.empty()) return;
    std::sort(seedIslands_.begin(), seedIslands_.end());
    seedIslands_.erase(std::unique(seedIslands_.begin(), seedIslands_.end()), seedIslands_.end());
    // The islands' elements are sorted by island; each names its object's place in the world.
    btUnionFind& islands = getSimulationIslandManager()->getUnionFind();
    const int n = islands.getNumElements();
    int from = 0;
    for (int island : seedIslands_) {
        int lo = from, hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (islands.getElement(mid).m_id < island)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (; lo < n && islands.getElement(lo).m_id == island; ++lo)
            if (btRigidBody* body =
                    btRigidBody::upcast(m_collisionObjects[islands.getElement(lo).m_sz]))
                listAwake(*body);
        from = lo;
    }
}

void SteppedWorld::integrateTransforms(btScalar timeStep) {
    if (walkEverything || m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    refreshAwake();
    if (!awake_.empty())
        integrateTransformsInternal(awake_.data(), static_cast<int>(awake_.size()), timeStep);
}

void SteppedWorld::updateActivationState(btScalar timeStep) {
    if (walkEverything) {
        btDiscreteDynamicsWorld::updateActivationState(timeStep);
        return;
    }
    refreshAwake();
    for (btRigidBody* body : awake_) {
        body->updateDeactivation(timeStep);
        if (body->wantsSleeping()) {
            if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (body->getActivationState() == ACTIVE_TAG)
                    body->setActivationState(WANTS_DEACTIVATION);
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

void SteppedWorld::synchronizeMotionStates() {
    if (walkEverything || m_synchronizeAllMotionStates) {
        btDiscreteDynamicsWorld::synchronizeMotionStates();
        return;
    }
    refreshAwake();
    for (btRigidBody* body : awake_)
        if (body->isActive()) synchronizeSingleMotionState(body);
}

void SteppedWorld::clearForces() {
    if (walkEverything) {
        btDiscreteDynamicsWorld::clearForces();
        return;
    }
    refreshAwake();
    for (btRigidBody* body : awake_) body->clearForces();
    // The last pass of a step: what sleeps now leaves the list until it wakes.
    slept_.clear();
    std::erase_if(awake_, [this](btRigidBody* body) {
        if (!leftAlone(*body)) return false;
        body->setUserIndex3(body->getUserIndex3() & ~1);
        slept_.push_back(body);
        return true;
    });
}

void SteppedWorld::woke(btRigidBody& body) {
    listAwake(body);
}

void SteppedWorld::listAwake(btRigidBody& body) {
    if (bodiesStale_) return;  // made anew from every body before it is walked
    const int at = placeOf(body);
    if (at < 0 || at >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[at] != &body ||
        isListed(body))
        return;
    body.setUserIndex3(body.getUserIndex3() | 1);
    if (!awake_.empty() && placeOf(*awake_.back()) > at) awakeUnsorted_ = true;
    awake_.push_back(&body);
}

void SteppedWorld::refreshAwake() {
    if (!bodiesStale_) {
        if (awakeUnsorted_) {
            std::sort(awake_.begin(), awake_.end(), [](const btRigidBody* l, const btRigidBody* r) {
                return placeOf(*l) < placeOf(*r);
            });
            awakeUnsorted_ = false;
        }
        return;
    }
    bodiesStale_ = false;
    awakeUnsorted_ = false;
    awake_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const bool listed = !leftAlone(*body);
        body->setUserIndex3(2 * i + listed);
        if (listed) awake_.push_back(body);
    }
}

void SteppedWorld::checkAwake() const {
#ifndef NDEBUG
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        assert(placeOf(*body) == i);
        assert(isListed(*body) || leftAlone(*body));
    }
    for (size_t k = 0; k < awake_.size(); ++k) {
        assert(isListed(*awake_[k]));
        assert(k == 0 || placeOf(*awake_[k - 1]) < placeOf(*awake_[k]));
    }
#endif
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
    if (walkEverything) {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        return;
    }
    // Only an awake kinematic rigid body saves anything.
    refreshLists();
    for (btRigidBody* body : kinematic_)
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
}

void SteppedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // What Bullet's island passes would leave on it from its first step on.
    if (isOutOfIslands(*object)) {
        object->setIslandTag(-1);
        object->setCompanionId(-2);
        object->setHitFraction(btScalar(1.));
    }
    listsStale_ = true;
}

void SteppedWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    listsStale_ = true;
    if (isBody(*object)) bodiesStale_ = true;
}

void SteppedWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    listsStale_ = bodiesStale_ = true;
}

void SteppedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    listsStale_ = bodiesStale_ = true;
}

void SteppedWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    listsStale_ = bodiesStale_ = true;
}

void SteppedWorld::refreshLists() {
    if (!listsStale_) return;
    listsStale_ = false;
    boxed_.clear();
    islanded_.clear();
    kinematic_.clear();
    unbodied_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!isStill(*o)) boxed_.push_back(o);
        if (!isOutOfIslands(*o)) islanded_.push_back(o);
        if (!isOutOfIslands(*o) && !isBody(*o)) unbodied_.push_back(o);
        if (btRigidBody* body = btRigidBody::upcast(o); body && body->isKinematicObject())
            kinematic_.push_back(body);
    }
}

void SteppedWorld::checkLists() const {
#ifndef NDEBUG
    size_t boxed = 0, islanded = 0, kinematic = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* o = m_collisionObjects[i];
        assert(o->getWorldArrayIndex() == i);
        if (!isStill(*o)) {
            assert(boxed < boxed_.size() && boxed_[boxed] == o);
            ++boxed;
        } else {
            // Awake only when woken by hand.
            assert(!o->isActive() ||
                   std::find(awakeStatics.begin(), awakeStatics.end(), o) != awakeStatics.end());
        }
        if (!isOutOfIslands(*o)) {
            assert(islanded < islanded_.size() && islanded_[islanded] == o);
            ++islanded;
        } else {
            assert(o->getIslandTag() == -1 && o->getCompanionId() == -2 &&
                   o->getHitFraction() == btScalar(1.));
        }
        if (const btRigidBody* body = btRigidBody::upcast(o); body && body->isKinematicObject()) {
            assert(kinematic < kinematic_.size() && kinematic_[kinematic] == body);
            ++kinematic;
        }
    }
    assert(boxed == boxed_.size() && islanded == islanded_.size() &&
           kinematic == kinematic_.size());
#endif
}

}  // namespace rc
