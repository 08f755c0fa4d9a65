/*
 * Spends a travel distance of speed times scaled time along the waypoint list, so a fast mover can
 * pass several waypoints in one step. update() feeds the frame's delta time to advance(), which
 * calls nextWaypoint() whenever a waypoint is reached or turns out to be gone. The index and the
 * finished flag in state_ carry the progress from one call to the next.
 */
#include "platform/anim/path_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {

void PathMover::describe(TypeBuilder<PathMover>& t) {
    t.field("waypoints", &PathMover::waypoints)
        .field("speed", &PathMover::speed)
        .field("loop", &PathMover::loop)
        .field("faceTravel", &PathMover::faceTravel)
        .field("paused", &PathMover::paused)
        .method("pause", &PathMover::pause)
        .method("resume", &PathMover::resume);
}

void PathMover::update() {
    advance(engine().time().deltaTime());
}

bool PathMover::nextWaypoint() {
    State& s = *state_;
    if (s.index + 1 < waypoints.size()) {
        ++s.index;
        return true;
    }
    if (loop) {
        s.index = 0;
        return true;
    }
    // The index stays on the last waypoint, and advance() returns early from now on.
    s.finished = true;
    return false;
}

void PathMover::advance(float dt) {
    State& s = *state_;
    // Written as !(x > 0) so that NaN is turned away along with zero and negative values.
    if (paused || s.finished || waypoints.empty() || !(dt > 0) || !(speed > 0)) return;
    // The list is a public field and may have shrunk since the last call.
    if (s.index >= waypoints.size()) s.index = 0;
    Transform& tf = transform();
    Vec3 pos = tf.position();
    const Vec3 startPos = pos;
    float budget = speed * dt;
    // Each waypoint is passed at most once per call, so a path whose points all coincide
    // (or are all gone) cannot spin.
    for (size_t tries = 0; tries <= waypoints.size() && budget > 0; ++tries) {
        Object* wp = waypoints[s.index].get();
        if (!wp || wp->isDestroyed()) {
            if (!nextWaypoint()) break;
            continue;
        }
        const Vec3 to = wp->transform().position() - pos;
        const float dist = glm::length(to);
        if (dist > budget) {
            // With a budget of 2 and 8 to go, this covers a quarter of the way.
            pos += to * (budget / dist);
            budget = 0;
            break;
        }
        pos = wp->transform().position();
        budget -= dist;
        if (!nextWaypoint()) break;
    }
    tf.setPosition(pos);
    const Vec3 moved = pos - startPos;
    // Too short a move has no usable direction, and normalising a zero vector would give NaN, so
    // the old facing stays.
    if (faceTravel && glm::length(moved) > 1e-6f) {
        const Vec3 d = glm::normalize(moved);
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const float pitch = glm::degrees(-std::asin(std::clamp(d.y, -1.0f, 1.0f)));
        tf.setEulerAngles({pitch, yaw, 0});
    }
}

}  // namespace rc
