/*
 * Removes a tagged road piece when it enters the trigger, turns the effect and the sound on, and
 * schedules the method that turns both off.
 */
#include "game/vehicles/roller_control.h"

#include "game/vehicles/tool_support.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"

namespace game {

void RollerControl::describe(rc::TypeBuilder<RollerControl>& t) {
    t.field("EmissionParticles", &RollerControl::EmissionParticles)
        .optional()
        .field("sound", &RollerControl::sound)
        .optional()
        .method("DisableParticles", &RollerControl::DisableParticles)
        .method("disableSound", &RollerControl::disableSound);
}

void RollerControl::DisableParticles() {
    // Without a sound object or an audio source on it, this step is skipped and the particles are
    // still hidden.
    if (auto* source = sound ? sound->getComponent<rc::AudioSource>() : nullptr)
        source->setEnabled(false);
    setActive(EmissionParticles, false);
}

void RollerControl::onTriggerEnter(rc::Collider& other) {
    rc::Object& piece = other.object();
    if (!piece.compareTag("snowyRoad")) return;
    if (auto* mesh = piece.getComponent<rc::MeshCollider>()) mesh->setEnabled(false);
    piece.setActive(false);
    setActive(EmissionParticles, true);
    if (auto* source = sound ? sound->getComponent<rc::AudioSource>() : nullptr)
        source->setEnabled(true);
    // The call goes by name, so renaming DisableParticles means changing this string as well.
    invoke("DisableParticles", kEffectSeconds);
}

}  // namespace game
