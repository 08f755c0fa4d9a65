/*
 * Mission-wide helpers that go through the singleton handles, doing nothing when a handle is
 * empty, and compare the static level index.
 */
#include "game/common/singletons.h"

#include "game/common/runtimeinstruction.h"
#include "game/state/general.h"

namespace game {

void reportSuccess() {
    // The method is called by name on the plain component, so UIScript's definition is not needed
    // here.
    if (rc::Component* controller = singletonHandle<UIScript>.component())
        controller->call("SuccessFunction");
}

void showHint(const std::string& text, float seconds) {
    if (runtimeinstruction* panel = runtimeinstruction::instance.get())
        panel->showins(text, seconds);
}

int currentLevel() {
    return General::CurrentLevel;
}

bool levelIs(std::initializer_list<int> levels) {
    const int current = currentLevel();
    for (int l : levels)
        if (l == current) return true;
    // An empty list ends here too, so it matches no level.
    return false;
}

}  // namespace game
