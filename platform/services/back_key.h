#pragma once
// The phone's back key (Escape on desktop), as "went down this frame": the input layer calls
// press() before running a frame; scripts ask wasPressedThisFrame() during it; the flag
// drops at the end of that frame, so each press is seen by exactly one frame.

#include "platform/core/engine.h"

namespace rc {

class BackKey : public EngineSystem {
public:
    void press() { pressed_ = true; }
    bool wasPressedThisFrame() const { return pressed_; }

    // EngineSystem: the last phase of the frame.
    void endFrame() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace rc
