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
// The dynamic bodies' passes (gravity, the predicted and the integrated poses, the rest
// count, the motion states, the forces cleared) go over a list of the bodies that may be
// awake instead of every body: a sleeping body's velocities and forces are nought, and
// those passes leave it as it is. A body joins the list when it comes into the world, when
// the backend wakes it (woke) and when Bullet's islands wake it (an awake body came into
// its island, or a moved kinematic body touches it); it leaves once it sleeps again.
//
// Invariants (debug builds check them against Bullet's own walk every step):
//  - A collision object that is not a rigid body keeps the collision flags it was added
//    with; one with the static flag is awake only while it is listed in awakeStatics.
//  - A rigid body's kinematic flag changes only while it is out of the world.
//  - A dynamic body left off the list sleeps, has a rest count, and no velocity or force;
//    whoever wakes a body by hand calls woke for it.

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
    void applyGravity() override;
    void clearForces() override;
    void synchronizeMotionStates() override;

    /// The backend woke `body` by hand: it joins the bodies the passes walk.
    void woke(btRigidBody& body);
    /// After a step, the dynamic bodies that were awake at some time in it: those that may
    /// still be awake and those that fell asleep at its end, each in the order of Bullet's
    /// list of them. Every other dynamic body slept through the step, as it was. Read right
    /// after the step; not kept while walkEverything is on.
    const std::vector<btRigidBody*>& mayBeAwake() const { return awake_; }
    const std::vector<btRigidBody*>& fellAsleep() const { return slept_; }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void integrateTransforms(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
    class Islands;

    /// The lists below from Bullet's array of objects, if an object came or went since.
    void refreshLists();
    /// Debug builds: the invariants above, against a walk over every object.
    void checkLists() const;
    /// The awake list from every dynamic body, if a body came or went since; sorted.
    void refreshAwake();
    /// Debug builds: every dynamic body off the awake list is one the passes leave alone.
    void checkAwake() const;
    /// Joins `body` to the awake list unless it is on it.
    void listAwake(btRigidBody& body);
    /// After the islands woke what they wake: the bodies of the islands seeded then.
    void listWokenIslands();

    bool listsStale_ = true;
    std::vector<btCollisionObject*> boxed_;     // all but the static objects, in world order
    std::vector<btCollisionObject*> islanded_;  // all but the static and kinematic objects
                                                // that are not rigid bodies, in world order
    std::vector<btRigidBody*> kinematic_;       // the rigid bodies added kinematic
    std::vector<btCollisionObject*> woken_;     // awakeStatics in world order, for one walk
    std::vector<btCollisionObject*> unbodied_;  // the islanded objects that are not rigid
                                                // bodies (the walker's ghost), in world order
    // The dynamic bodies that may be awake, in the order of Bullet's list of them. Each
    // body's user index 3 holds its place in that list, twice, plus one while it is listed.
    std::vector<btRigidBody*> awake_;
    std::vector<btRigidBody*> slept_;  // the bodies that left awake_ at the last step's end
    bool bodiesStale_ = true;          // a body came or went: places and list to be made anew
    bool awakeUnsorted_ = false;       // a body joined the list out of order
    bool rescanAwake_ = false;         // a moved kinematic body may have woken what it touches
    std::vector<int> seedIslands_;     // islands an awake object was in, before the solver
};

}  // namespace rc
