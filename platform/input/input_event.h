#pragma once
// One input as the game received it: a key or button action, the gamepad's analog values,
// the back key, a pointer on the screen, a stick held by a finger. What a recorded play
// holds, frame by frame, so the play can be given again exactly.

#include <string>

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace rc {

struct InputEvent {
    enum class Kind {
        Action,       ///< `action` went down or up (`down`)
        Analog,       ///< gamepad: `value` = steer, throttle, brake
        Back,         ///< the back key
        PointerDown,  ///< the input mapper's pointer `pointer` at `at`; `adClose` as given
        PointerMove,
        PointerUp,
        TouchDown,  ///< a finger straight on the UI system's buttons (the autopilot's)
        TouchUp,
        Stick,         ///< the stick at `path` deflected to `value` x, y
        StickRelease,  ///< the stick at `path` let go
        Scroll,        ///< the mouse wheel turned `value.x` notches (up +) over `at`
    };
    Kind kind = Kind::Back;
    int action = 0;  ///< an Action, as its number
    bool down = false;
    int pointer = 0;
    Vec2 at{0, 0};  ///< screen pixels
    Rect adClose;   ///< the sponsor overlay's close button at a pointer's press
    Vec3 value{0, 0, 0};
    std::string path;  ///< a stick's object path
};

}  // namespace rc
