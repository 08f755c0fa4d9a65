/*
 * Gives each walking controller a ghost capsule and a Bullet character, and carries positions
 * between them and the scene. Before a step, walkersIn hands Bullet the wanted move and any new
 * placement; after it, walkersOut writes the ghost's position and ground contact back. The
 * position kept in pos links the two: a transform that differs from it was moved from elsewhere.
 */
#include "platform/physics/bullet_backend.h"

// The walker: a kinematic character on a ghost object, moved by the walking controller.

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_backend_impl.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/walker_controller.h"

namespace rc {

void BulletBackend::Impl::addWalker(WalkerController& w) {
    for (auto& k : walkers)
        if (k->walker == &w) return;
    auto k = std::make_unique<Walker>();
    k->walker = &w;
    k->ref = w.weak_from_this();
    k->order = nextOrder++;
    // Bullet's capsule takes the length between the cap centres, so both caps come off the height:
    // height 1.8 and radius 0.3 leave 1.2. A height below two radii gives 0, a plain sphere.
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
    // The character then sweeps its shape through the whole world, not just through the ghost's
    // list of overlapping pairs.
    k->character->setUseGhostSweepTest(false);
    world.addCollisionObject(k->ghost.get(), kCharacter, kStatic | kMoving);
    world.addAction(k->character.get());
    walkers.push_back(std::move(k));
}

void BulletBackend::Impl::removeWalker(const WalkerController& w) {
    auto it = std::find_if(walkers.begin(), walkers.end(),
                           [&](const auto& k) { return k->walker == &w; });
    if (it == walkers.end()) return;
    // The world holds plain pointers to both, so they must leave it before erase frees them.
    world.removeAction((*it)->character.get());
    world.removeCollisionObject((*it)->ghost.get());
    walkers.erase(it);
}

void BulletBackend::Impl::walkersIn() {
    for (auto& k : walkers) {
        const Vec3 p = k->walker->transform().position();
        if (p != k->pos) {  // placed by a script; keeps the ghost's upright turn
            btTransform x = k->ghost->getWorldTransform();
            x.setOrigin(bt(p));
            k->ghost->setWorldTransform(x);
            k->pos = p;
        }
        // Bullet takes this as the displacement for one simulation step, not as a velocity.
        k->character->setWalkDirection(bt(k->walker->stepMove()));
    }
}

void BulletBackend::Impl::walkersOut() {
    for (auto& k : walkers) {
        Transform& t = k->walker->transform();
        // Keeps what placeUnder returned, because walkersIn compares it exactly with the
        // transform.
        k->pos = placeUnder(t, k->parentFrame, rcv(k->ghost->getWorldTransform().getOrigin()));
        k->walker->grounded = k->character->onGround();
    }
}

}  // namespace rc
