/*
 * Gates pointer input, then runs the matching binding list; the returned bool reports the gate,
 * not whether any binding reached a target.
 */
#include "platform/ui/button.h"

#include "platform/ui/binding_list.h"

namespace rc {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .optional()
        .field("onPress", &Button::onPress)
        .optional()
        .field("onRelease", &Button::onRelease)
        .optional();
}

bool Button::click() {
    if (!acceptsInput()) return false;
    runBindings(onClick);
    return true;
}

bool Button::press() {
    if (!acceptsInput()) return false;
    // Set before the handlers run, so if one of them disables the button, onDisable's reset is not
    // overwritten.
    pressed_ = true;
    runBindings(onPress);
    return true;
}

bool Button::release() {
    if (!live()) return false;
    pressed_ = false;
    runBindings(onRelease);
    return true;
}

}  // namespace rc
