#pragma once
// The dynamics world the Bullet backend steps: Bullet's discrete world, whose passes over
// every collision object leave out the objects those passes cannot change.
//
// Bullet walks every collision object several times a step: for the boxes of the awake
// ones, for the islands (an index, a companion and a hit fraction set on each) and for the
// kinematic bodies' state. Most of a scene's objects are static colliders and triggers,
// which those walks read and leave as they were: a static object is awake only in the step
// it is placed in, and its island fields come out the same every step. Here those walks go
// over lists that leave such objects out, so that they cost nothing per step; everything
// else is walked in Bullet's order with Bullet's own numbers, so results are bit-identical.
//
// Invariants (debug builds check them against Bullet's own walk every step):
//  - A collision object that is not a rigid body keeps the collision flags it was added
//    with; one with the static flag is awake only while it is listed in awakeStatics.
//  - A rigid body's kinematic flag changes only while it is out of the world.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace rc {

class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                 btConstraintSolver* solver, btCollisionConfiguration* config);

    /// The next detection is skipped: after each step the backend runs detection at the
    /// final poses itself, so when nothing was moved from outside since, the step's own
    /// detection would only repeat it.
    bool skipNextDetection = false;
    /// Static objects (not rigid bodies) woken by hand, until they are sent back to sleep:
    /// the only static objects whose boxes a detection updates.
    std::vector<btCollisionObject*> awakeStatics;
    /// Every pass walks every object, as Bullet's own do: for tests that compare the two.
    bool walkEverything = false;

    void performDiscreteCollisionDetection() override;
    void updateAabbs() override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    class Islands;

    /// The lists below from Bullet's array of objects, if an object came or went since.
    void refreshLists();
    /// Debug builds: the invariants above, against a walk over every object.
    void checkLists() const;

    bool listsStale_ = true;
    std::vector<btCollisionObject*> boxed_;     // all but the static objects, in world order
    std::vector<btCollisionObject*> islanded_;  // all but the static and kinematic objects
                                                // that are not rigid bodies, in world order
    std::vector<btRigidBody*> kinematic_;       // the rigid bodies added kinematic
    std::vector<btCollisionObject*> woken_;     // awakeStatics in world order, for one walk
};

}  // namespace rc
