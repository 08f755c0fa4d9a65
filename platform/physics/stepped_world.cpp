#include "platform/physics/stepped_world.h"

// Each pass here is Bullet's own loop over a list instead of over every object; the
// comments say what the left-out objects would have gone through.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cassert>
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
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
            continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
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
}

void SteppedWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    listsStale_ = true;
}

void SteppedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    listsStale_ = true;
}

void SteppedWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    listsStale_ = true;
}

void SteppedWorld::refreshLists() {
    if (!listsStale_) return;
    listsStale_ = false;
    boxed_.clear();
    islanded_.clear();
    kinematic_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!isStill(*o)) boxed_.push_back(o);
        if (!isOutOfIslands(*o)) islanded_.push_back(o);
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
