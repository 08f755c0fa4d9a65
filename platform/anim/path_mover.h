#pragma once
// Moves its object along a list of waypoint objects at a constant speed in scaled time,
// turning it to face the direction of travel.
//
// The mover heads for waypoint 0 from wherever the object starts; after the last waypoint
// it goes back to the first when `loop` is set, else it stops there. pause() holds it with
// no time limit; resume() goes on toward the same waypoint from the same point. Waypoints
// that were destroyed (this frame or before) are skipped.

#include <vector>

#include "platform/anim/fresh.h"
#include "platform/core/component.h"

namespace rc {

class PathMover : public Behaviour<PathMover> {
public:
    static constexpr const char* kTypeName = "PathMover";
    static void describe(TypeBuilder<PathMover>& t);

    std::vector<Ref<Object>> waypoints;  ///< visited in order, by world position
    float speed = 5;                     ///< metres per scaled second
    bool loop = true;                    ///< back to the first waypoint after the last
    bool faceTravel = true;              ///< turns the object's forward (+z) along the path
    bool paused = false;                 ///< the scene may start it paused

    void pause() { paused = true; }
    void resume() { paused = false; }
    bool isPaused() const { return paused; }
    /// Index of the waypoint it is heading for.
    size_t currentWaypoint() const { return state_->index; }
    /// Reached the last waypoint of a path that does not loop.
    bool finished() const { return state_->finished; }

    /// Moves for `dt` scaled seconds (what update() does each frame).
    void advance(float dt);

    void update() override;

private:
    struct State {
        size_t index = 0;
        bool finished = false;
    };
    /// Steps past the current waypoint; false when the path has ended.
    bool nextWaypoint();
    Fresh<State> state_;
};

}  // namespace rc
