#pragma once
// The sounds of a machine, on the object that carries its driving controller:
//  - the engine loop, while the vehicle is driven (controller enabled, canControl) or its
//    tools were worked in the last few seconds: idling when it stands, pitched up and
//    louder with speed and throttle (sound_mix.h); it fades out when the driver leaves;
//  - the hydraulics, while any of `tools` moves (its local pose changes);
//  - "bucket" when one of `loads` appears (a load taken up) and "dump" when it goes;
//  - the pouring loop while any of `pours` is active;
//  - "tipping" when `tipPart` turns past `tipAngle` from the pose it had at the start.
// For half a second after it is enabled it only notes where its parts are (a level placing
// its machines is not work). Every sound is heard from where it comes from. The component
// does nothing by itself:
// WorldSounds runs it each frame, so a run without world sounds (headless) pays nothing.

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace rc {

class AudioSystem;
class DrivingController;
class Object;

class VehicleSound : public Behaviour<VehicleSound> {
public:
    static constexpr const char* kTypeName = "VehicleSound";
    static void describe(TypeBuilder<VehicleSound>& t);

    VehicleSound() = default;
    /// A copy (instantiate) takes the settings, not what is playing.
    VehicleSound(const VehicleSound& other);

    std::vector<Ref<Object>> tools;  ///< moving parts worked by hydraulics (arm, bed, blade)
    std::vector<Ref<Object>> loads;  ///< loads shown while carried (in a bucket, on forks)
    std::vector<Ref<Object>> pours;  ///< effects shown while material pours
    Ref<Object> tipPart;             ///< a part that tips its load out (a dump bed)
    float tipAngle = 20;             ///< degrees from its starting pose that tip the load
    float volume = 1;                ///< 0..1, of all the machine's sounds

    /// Seconds the engine keeps running after the last tool movement without a driver.
    static constexpr float kWorkKeepsEngine = 4;

    /// One frame of `dt` real seconds: starts, mixes and ends the machine's voices.
    void tick(AudioSystem& audio, float dt);
    /// Stops every voice at once.
    void silence(AudioSystem& audio);

    // What plays, for tests.
    VoiceId engineVoice() const { return engine_; }
    VoiceId hydraulicVoice() const { return hydraulic_; }
    VoiceId pourVoice() const { return pour_; }

    void onEnable() override;
    void onDisable() override;

private:
    /// Fades a looping voice toward `level` (0..1), starting or ending it as needed.
    void loopTo(AudioSystem& audio, VoiceId& voice, const char* clip, float& level, float target,
                float dt, Vec3 at, float gain, float pitch);
    /// True if any tool's local pose changed since the last tick; `at` is where.
    bool toolsMoved(Vec3& at);

    DrivingController* controller_ = nullptr;  // looked up at each tick
    VoiceId engine_ = 0, hydraulic_ = 0, pour_ = 0;
    float revs_ = 0, engineLevel_ = 0, hydraulicLevel_ = 0, pourLevel_ = 0;
    float toolTimer_ = 0, workTimer_ = 0;
    float age_ = 0;  // seconds ticked since enabled
    Vec3 toolAt_{0, 0, 0};
    std::vector<uint64_t> toolVersions_;
    std::vector<signed char> loadShown_;  // -1 not seen yet
    Quat tipRest_{1, 0, 0, 0};
    bool tipSeen_ = false, tipped_ = false;
};

}  // namespace rc
