/*
 * Ages a debris group each frame, moves and spins its children by their stored velocities, and
 * destroys the group once its lifetime is reached.
 */
#include "platform/services/mesh_debris.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {

void MeshDebris::setVelocity(size_t index, Vec3 v) {
    if (velocities_.size() <= index) velocities_.resize(index + 1, Vec3{0, 0, 0});
    velocities_[index] = v;
}

void MeshDebris::update() {
    if (ended_) return;
    const float dt = engine().time().deltaTime();
    age += dt;
    if (age >= lifetime) {
        ended_ = true;
        engine().destroy(object());
        return;
    }
    Object& group = object();
    // A child with no stored velocity neither falls nor spins.
    for (size_t i = 0; i < group.childCount() && i < velocities_.size(); ++i) {
        Transform& t = group.child(i)->transform();
        velocities_[i].y -= gravity * dt;
        t.setPosition(t.position() + velocities_[i] * dt);
        // Each piece tumbles about its own axis so neighbours do not turn in lockstep.
        const float turn = spin * dt;
        // The y rate is 0.5 to 0.9 of the x rate, so piece 3 gets 0.8.
        t.rotate(Vec3{turn, turn * (0.5f + 0.1f * static_cast<float>(i % 5)), 0});
    }
}

}  // namespace rc
