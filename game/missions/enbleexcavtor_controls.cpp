/*
 * Shows the excavator's controls and instructions when the named part arrives, unless the store
 * marks them as learnt. The timed routine hides only the panel, so the two controls stay visible.
 */
#include "game/missions/enbleexcavtor_controls.h"

#include "game/missions/mission_helpers.h"
#include "game/state/saved_progress.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_store.h"

namespace game {

void enbleexcavtor_controls::describe(rc::TypeBuilder<enbleexcavtor_controls>& t) {
    t.field("controlsone", &enbleexcavtor_controls::controlsone)
        .field("controlstwo", &enbleexcavtor_controls::controlstwo)
        .field("instructionpanel", &enbleexcavtor_controls::instructionpanel);
}

void enbleexcavtor_controls::onTriggerEnter(rc::Collider& other) {
    if (mission::nameOf(other) != "Body") return;
    const auto* store = engine().findSystem<rc::SettingsStore>();
    // A missing store counts as not learnt. The value is only read here, so showing the help does
    // not mark it as learnt.
    if (store && store->getInt(saved::kExcavator) != 0) return;
    showControl(controlsone);
    showControl(controlstwo);
    setActive(instructionpanel, true);
    startRoutine(HidePanel());
}

// The wait suspends this routine alone; onTriggerEnter returns and the game runs on.
rc::Routine enbleexcavtor_controls::HidePanel() {
    co_await rc::waitSeconds(3.0f);
    setActive(instructionpanel, false);
}

}  // namespace game
