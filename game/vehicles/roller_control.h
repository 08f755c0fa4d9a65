#pragma once
// The road roller's clearing volume: each snow-covered road piece ("snowyRoad") it meets is
// cleared for good, with the dust effect and the clearing sound switched on; every clearing
// switches them off again 5 s later (none of those calls is cancelled).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class RollerControl : public rc::Behaviour<RollerControl> {
public:
    static constexpr const char* kTypeName = "RollerControl";
    static void describe(rc::TypeBuilder<RollerControl>& t);

    /// Seconds the effect and the sound run after a clearing.
    static constexpr float kEffectSeconds = 5.0f;

    rc::Ref<rc::Object> EmissionParticles;  ///< the dust effect
    rc::Ref<rc::Object> sound;              ///< carries the clearing sound's audio source

    /// Switches the sound and the dust off (a delayed call by this name).
    void DisableParticles();
    void disableSound() {}

    void onTriggerEnter(rc::Collider& other) override;
};

}  // namespace game
