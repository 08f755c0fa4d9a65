#pragma once
// The Bullet backend: real bodies, shapes and contacts under the contact set.
//
// Each fixed step:
//  1. the scene goes into Bullet: colliders that joined get shapes (scaled by their
//     objects' lossy scale), colliders whose body, shape, trigger flag or layer changed are
//     rebuilt, static colliders, triggers and kinematic bodies take their objects' poses
//     (only colliders that changed, or sit under an object that moved, are looked at), a dynamic
//     body moved or given a velocity by a script is teleported or pushed, the driving and
//     walking controllers' inputs are applied;
//  2. Bullet steps 0.02 s;
//  3. dynamic bodies write their poses and velocities back to their objects, triggers that
//     ride on a body follow it, and detection runs at these final poses so that the pairs
//     handed to the contact set are those of the poses the scripts will see.
//
// A rigid body is one Bullet body whose compound shape holds every solid collider on its
// object and its descendants (down to the next rigid body); parts that move relative to the
// body (an excavator's arm, a truck's bed) move their child shapes. Triggers are objects
// without contact response, each on its own. A pair needs a rigid body on at least one side:
// two colliders that never move are never checked against each other.
//
// A body that rests sleeps: Bullet leaves it out of the steps, and a sleeping vehicle casts
// no wheel rays, until something wakes it: a script setting its pose or velocities or
// switching kinematic, gravity or mass; a driver's throttle, steering or brake, or a script
// setting the speed; a part of it moving; a collider placed, moved or taken away where it
// rests; an awake body coming against it or (for a vehicle) within its wheels' reach; a
// kinematic body moved against it. Pairs that sleep keep their last contacts, so stay
// reports go on for resting and kinematic bodies as for moving ones.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/contact_backend.h"
#include "platform/physics/physics_world.h"

namespace rc {

class PhysicsWorld;
class Rigidbody;
class WalkerController;

class BulletBackend : public ContactBackend {
public:
    explicit BulletBackend(PhysicsWorld& world);
    ~BulletBackend() override;
    BulletBackend(const BulletBackend&) = delete;
    BulletBackend& operator=(const BulletBackend&) = delete;

    void step(float dt) override;
    void collectPairs(std::vector<ColliderPair>& out) override;
    bool pairsUnchanged() override;
    void collectImpacts(std::vector<Impact>& out) override;
    void colliderJoined(Collider& collider) override;
    void colliderChanged(Collider& collider) override;
    void colliderLeft(Collider& collider) override;
    void sceneUnloading() override;
    bool movesBodies() const override { return true; }

    // From WalkerController's lifecycle.
    void walkerJoined(WalkerController& walker);
    void walkerLeft(WalkerController& walker);

    /// Metres per second squared; (0, -9.81, 0) at start.
    void setGravity(Vec3 g);

    /// Where the time of the steps went, when timing is on (benchmarks).
    struct Timing {
        double syncIn = 0;   ///< seconds putting the scene into Bullet
        double bullet = 0;   ///< seconds inside Bullet: the step and the final detection
        double syncOut = 0;  ///< seconds writing poses back
        double pairs = 0;    ///< seconds reading the pairs out of the manifolds
        uint64_t steps = 0;
    };
    void setTiming(bool on);
    const Timing& timing() const;

    /// Bullet's passes over the objects and pairs walk every one of them, as Bullet's own
    /// do, instead of leaving out those they cannot change, every body is looked at before
    /// each step and written back after it, and every trigger riding on a body is placed
    /// from its own transform's world pose: for tests that compare the two.
    void setWalkEverything(bool on);
    /// A collider on no body that takes another shape is made again in the memory its Bullet
    /// object and box had and placed once (on, the default), or made anew on the heap and
    /// placed again, as a collider that comes (off): for tests that compare the two.
    void setRemakeInPlace(bool on);

    // Counts, for tests.
    size_t colliderCount() const;              ///< colliders in the Bullet world
    size_t bodyCount() const;                  ///< rigid bodies simulated (with at least one solid)
    bool isAsleep(const Rigidbody& rb) const;  ///< resting, left out of the steps
    /// What Bullet holds for a collider on an object of its own (a static, a trigger, a
    /// trigger riding on a body): its world and interpolation matrices, its box and whether
    /// it is awake, as floats; empty for a part of a body or a collider out of the world.
    std::vector<float> ownPose(const Collider& c) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rc
