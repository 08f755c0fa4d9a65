#pragma once
// On the text of a hint or a lesson: while the player uses the keyboard or a gamepad, the
// text also names the key or button that does what it speaks of — "Hold the accelerator
// to drive (Up / W)", "(RT)" on a gamepad. After a touch or a mouse click it reads as
// written. It follows the text whoever sets it (the hint panel's hints, a lesson's label).

#include <string>

#include "platform/core/component.h"

namespace rc {

class KeyBindings;

/// `hint` with the keys or buttons of the controls it speaks of, for the device in use;
/// `hint` unchanged for a touch or the mouse, or when it speaks of no control.
std::string withKeys(const std::string& hint, const KeyBindings& keys);

class KeyHint : public Behaviour<KeyHint> {
public:
    static constexpr const char* kTypeName = "KeyHint";
    static void describe(TypeBuilder<KeyHint>&) {}

    void lateUpdate() override;

private:
    std::string written_;  ///< the text as its owner set it
    std::string shown_;    ///< what this component made of it
};

}  // namespace rc
