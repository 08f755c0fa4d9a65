#pragma once
// How the world's sounds are mixed, kept apart from any device so that the rules can be
// checked on their own: how far from the listener and to which side a sound is, how an
// engine sounds at a speed and a throttle, and how loud a knock of a given impulse is.
//
// Distances are metres, speeds km/h for vehicles (as the driving controller reports them)
// and m/s for impacts, impulses newton-seconds.

#include <string_view>

#include "platform/core/math.h"

namespace rc {

/// Where the player hears from: the place and the axes of the view.
struct Listener {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};  ///< +x is the listener's right, +z ahead
};

/// The listener of a view from `eye` looking along `forward` with `up` roughly up (the
/// scenes are left-handed: x right, y up, z forward).
Listener listenerLooking(Vec3 eye, Vec3 forward, Vec3 up);

/// What the listener makes of a sound at a place.
struct SpatialMix {
    float gain = 1;  ///< 0..1, the distance attenuation
    float pan = 0;   ///< -1 (left) .. 1 (right)
};

/// Full volume within this distance: a chase camera behind its vehicle hears it close up.
constexpr float kNearDistance = 8;
/// Silent beyond this distance; the gain falls as 1/distance in between and fades out over
/// the last fifth, so a sound never stops with a jump.
constexpr float kFarDistance = 150;
/// The widest pan: a sound straight to one side still reaches the other ear a little.
constexpr float kMaxPan = 0.8f;

SpatialMix spatialMix(const Listener& listener, Vec3 source);

/// Left and right gains of a pan: both 1 in the middle (a centred sound is as loud as an
/// unpanned one), the far side falling to 0 at a full pan, the near side staying at 1.
struct StereoGains {
    float left = 1;
    float right = 1;
};
StereoGains panGains(float pan);

// Engines.
/// How hard an engine works, 0 (idle) .. 1 (flat out), from the speed against the top
/// speed of its direction and from the throttle (-1..1): a throttle revs a standing engine.
float engineRevs(float speedKmh, float maxForwardKmh, float maxReverseKmh, float throttle);
/// Playback rate of the engine loop at `revs`: `base` at idle, 2.1 times it flat out.
float enginePitch(float revs, float base);
/// Volume of the engine loop at `revs`, before distance: idle is quieter than work.
float engineVolume(float revs);
/// The idle pitch of a vehicle kind (the driving controller's `kind`): heavy machines run
/// deeper than the forklift. An unknown kind is 1.
float engineBasePitch(std::string_view kind);

/// Moves `current` toward `target` as a first-order lag with time constant `tau` seconds
/// over `dt` seconds; frame rate does not change the curve.
float approach(float current, float target, float dt, float tau);

// Knocks.
/// A contact is heard only when it changes the bodies' speed by at least this much (m/s):
/// resting and sliding contacts stay silent.
constexpr float kThumpSpeed = 0.7f;
/// The softest knock heard (N·s): a loose rock of 60 kg stopped from 1 m/s.
constexpr float kThumpImpulse = 60;
/// The impulse (N·s) of the loudest knock: a truck running into a wall.
constexpr float kThumpLoudest = 30000;
/// Volume of a knock, 0..1: 0 below either threshold, then rising with the logarithm of
/// the impulse from 0.15 to 1 at kThumpLoudest.
float thumpVolume(float impulse, float speed);
/// Playback rate of a knock: the heavier the blow, the deeper (0.7..1.2).
float thumpPitch(float impulse);

}  // namespace rc
