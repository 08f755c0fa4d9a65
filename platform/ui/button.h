#pragma once
// A pressable widget. It takes pointer input through the raycast-target graphics (images,
// texts) on its object and its children: a button whose images are all disabled is hidden
// and takes no clicks, as the game's control canvases rely on.
//
// Three lists of method calls, wired in the scene:
//   onPress   — pointer down on the button (the vehicles' hold-to-move buttons);
//   onRelease — pointer up after a press on it, wherever the pointer is by then;
//   onClick   — pointer up over the same button it went down on.
// Each call is skipped when its target has been destroyed.
//
// Rules: press() and click() act only while the button is active, enabled and
// interactable. release() needs only active and enabled, so a hold ends cleanly even if
// the button turned non-interactable meanwhile. A button that is disabled or deactivated
// while held loses its pressed look without running onRelease.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/value.h"

namespace rc {

class Button : public Behaviour<Button> {
public:
    static constexpr const char* kTypeName = "Button";
    static void describe(TypeBuilder<Button>& t);

    bool interactable = true;
    std::vector<Binding> onClick;
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;

    /// Active, enabled, not destroyed this frame.
    bool live() const { return isActiveAndEnabled() && !isDestroyed(); }
    /// Live and interactable: pointer input reaches it.
    bool acceptsInput() const { return live() && interactable; }
    /// Held down by a pointer (or press() without release()), for the client's look.
    bool pressed() const { return pressed_; }

    /// Runs onClick; false (and nothing runs) unless acceptsInput().
    bool click();
    /// Marks the button held and runs onPress; false unless acceptsInput().
    bool press();
    /// Clears the held mark and runs onRelease; false unless active and enabled.
    bool release();

    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace rc
