/*
 * Opens a hint by filling child 0's text and switching on image and child, then leaves a timed
 * coroutine to hide both.
 */
#include "game/common/runtimeinstruction.h"

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void runtimeinstruction::describe(rc::TypeBuilder<runtimeinstruction>& t) {
    t.method("showins", &runtimeinstruction::showins);
}

void runtimeinstruction::start() {
    instance = refAs<runtimeinstruction>();
}

void runtimeinstruction::showins(std::string tex, float time) {
    rc::Object* line = object().child(0);
    if (line) {
        // The text is replaced while the line may still be inactive; activation follows below.
        if (auto* text = line->getComponentInChildren<rc::Text>(true))
            text->setText(std::move(tex));
    }
    if (auto* image = object().getComponent<rc::Image>()) image->setEnabled(true);
    if (line) line->setActive(true);
    startRoutine(Close(time));
}

// Hints shown at 0 s and 3 s for 5 s each: the first routine closes the panel at 5 s, 2 s into the
// second.
rc::Routine runtimeinstruction::Close(float seconds) {
    co_await rc::waitSeconds(seconds);
    // Image and child are looked up again after the wait, as either may have changed meanwhile.
    if (auto* image = object().getComponent<rc::Image>()) image->setEnabled(false);
    if (rc::Object* line = object().child(0)) line->setActive(false);
}

}  // namespace game
