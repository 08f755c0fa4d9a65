#pragma once
// The walker: a capsule character the player (or the autopilot) drives on foot through its
// own input fields. It turns about its up axis and walks along its forward axis. It is the
// only thing that moves the walker: the input side (keys, a pad, the on-screen stick, the
// autopilot's finger on it) only sets the wanted walk, and the walker moves on the
// engine's physics steps, so scaled time governs it as it does everything else: a time
// scale of 0 (a paused mission) holds it, and a second of full forward at scale 1 carries
// it `walkSpeed` metres.
//
// On the Bullet backend it is a kinematic character: it falls under gravity, climbs steps
// up to `stepHeight` and slopes up to `maxSlope`, slides along and stops at walls, and
// ignores triggers (which still report it through the object's own collider). Without a
// backend that moves bodies it walks on the plane it stands on and never falls.
//
// A script that moves the object (placing the walker on a level's marker) teleports it.
// A disabled controller, or canControl false, stands still (and still falls on Bullet).

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rc {

class WalkerController : public Behaviour<WalkerController> {
public:
    static constexpr const char* kTypeName = "WalkerController";
    static void describe(TypeBuilder<WalkerController>& t);

    bool canControl = true;    ///< takes the inputs below
    float forwardInput = 0;    ///< -1 (back) .. 1 (forward)
    float turnInput = 0;       ///< -1 (left) .. 1 (right)
    float walkSpeed = 3;       ///< metres per second at full input
    float turnSpeed = 120;     ///< degrees per second at full input
    float radius = 0.3f;       ///< metres, of the character's capsule
    float height = 1.8f;       ///< metres end to end; the object's origin is its centre
    float stepHeight = 0.35f;  ///< metres it steps up without a jump
    float maxSlope = 45;       ///< degrees of the steepest slope it walks up
    bool grounded = true;      ///< standing on something (read only)

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    /// Metres this step should move, world space; set in fixedUpdate for the backend.
    Vec3 stepMove() const { return stepMove_; }

private:
    Vec3 stepMove_{0, 0, 0};
};

}  // namespace rc
