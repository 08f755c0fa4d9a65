#pragma once
// Maps the player's devices onto the game: pointers (mouse, touch) onto the UI system's
// buttons, the on-screen sticks and the steering wheel; keys and a gamepad onto the same
// on-screen buttons (so scripts bound to them react as to a finger) and onto the inputs of
// the vehicle the player drives or of the walker.
//
// Keys (the window maps them to actions; these are the defaults, the player may bind others
// in the settings, see key_bindings.h):
//   arrows / WASD  drive or walk; Space handbrake; E the door button while it shows
//   R / F          raise / lower the vehicle's tool (bed, blade, lift, roller)
//   I / K, J / L   excavator arm up / down, swing left / right;  O / U  bucket in / out
//   C              crusher roller;  V  mixer chute
//   P              pause or resume;  Escape  the back key, and pause or resume in a mission
// While a menu or a dialog shows buttons (other than the driving controls), the arrows,
// the d-pad and Tab move a focus over them, and Enter, Space or the gamepad's A press the
// focused one (at first the dialog's first button, its default).
// A scene's on-screen driving buttons may feed the vehicle themselves (DriveButton); the
// mapper writes the same values, so keys and the gamepad drive where no button shows.
// No SDL here: the window translates its events, tests call the methods directly.

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input_event.h"
#include "platform/ui/rect.h"

namespace rc {
class Engine;
class Object;
class Button;
class Joystick;
class DrivingController;
}  // namespace rc

namespace rc {

enum class Action {
    Accelerate,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    Door,
    Pause,
    ToolUp,
    ToolDown,
    ArmUp,
    ArmDown,
    ArmLeft,
    ArmRight,
    BucketIn,
    BucketOut,
    Crusher,
    Chute,
    Confirm,    ///< Enter: presses the focused button of a menu or dialog
    FocusNext,  ///< Tab
    FocusPrev,  ///< Shift+Tab
    Count
};

/// True for the on-screen driving controls (pedals, tool and swing buttons, the door and
/// pause buttons): keys press them directly, the menu focus passes them by.
bool isDrivingControl(const std::string& objectName);

/// The on-screen stick whose target is `walker` (the player's stick on foot), or nullptr.
Joystick* walkerStick(Engine& engine, const Object& walker);
/// The player's wanted walk, each −1..1 once clamped, for the walker on foot (the active
/// object tagged "Player"): `forward` and `turn` from keys or a pad, plus the deflection of
/// its on-screen stick. Written into its WalkerController, which moves it on the engine's
/// physics steps; a walker without an enabled controller takes none.
void steerWalker(Engine& engine, float forward, float turn);

class InputMapper {
public:
    /// A key or gamepad button went down (true) or up (false).
    void setAction(Engine& engine, Action action, bool down);
    bool held(Action action) const { return held_[static_cast<size_t>(action)]; }
    /// Gamepad: steering −1..1 and pedals 0..1, added to the keys.
    void setAnalog(float steer, float throttle, float brake);
    /// Escape or the gamepad's B: the phone's back key for the coming frame.
    void back(Engine& engine);

    /// A pointer went down at screen pixels `p`. `adClose` is the advertising overlay's
    /// close button (empty when there is none). Returns true when something took it.
    bool pointerDown(Engine& engine, Vec2 p, int pointerId, Rect adClose = {});
    void pointerMove(Engine& engine, Vec2 p, int pointerId);
    void pointerUp(Engine& engine, Vec2 p, int pointerId);
    /// The mouse wheel turned `notches` (away from the player +) over `p`: the scroll
    /// view under it moves; a horizontal one moves toward its end as the wheel turns
    /// toward the player.
    void scroll(Engine& engine, Vec2 p, float notches);

    /// Pushes the held inputs into the driven vehicle, the walker's controller and the
    /// sticks; call once before each engine frame. Nothing here moves anything: the
    /// vehicle and the walker move in the engine's (scaled) time.
    void beforeFrame(Engine& engine);
    /// The scene changed: forget what was held (the objects are gone).
    void sceneChanged();

    /// The steering wheel's turn, −1..1, while a pointer drags it.
    float wheelSteer() const { return wheel_; }

    /// The menu or dialog button the keys would press now, or nullptr when none shows.
    Object* focused(Engine& engine);
    /// True while the keyboard or a gamepad drives (since their last input), false after
    /// a pointer's: the focus shows and the on-screen controls fade only then.
    bool keysDrive() const { return keysDrive_; }

    /// Told every input given to the methods above, before it takes effect (a recording).
    std::function<void(const InputEvent&)> onInput;

private:
    struct Grab {
        enum class Kind { None, Stick, Wheel } kind = Kind::None;
        Ref<Object> object;
        Vec2 centre{0, 0};
        float radius = 1;
        Vec2 start{0, 0};
    };
    void movePointer(Engine& engine, Vec2 p, int pointerId);
    void note(InputEvent::Kind kind, auto&& fill) {
        if (!onInput) return;
        InputEvent e;
        e.kind = kind;
        fill(e);
        onInput(e);
    }
    void driveVehicle(Engine& engine);
    void walk(Engine& engine);
    void keyStick(Engine& engine, const char* name, float h, float v, bool& active);
    bool navigate(Engine& engine, Action action);

    Ref<Object> focus_;
    bool keysDrive_ = false;

    std::array<bool, static_cast<size_t>(Action::Count)> held_{};
    std::array<Ref<Object>, static_cast<size_t>(Action::Count)> keyButtons_{};  // pressed by a key
    std::map<int, Grab> grabs_;
    float analogSteer_ = 0, analogThrottle_ = 0, analogBrake_ = 0;
    float wheel_ = 0;
    bool armKeys_ = false, bucketKeys_ = false;
    // What the client last wrote into the driven vehicle, so a script's own brake or
    // handbrake setting is only overridden when the player's input changes.
    Ref<Object> vehicle_;
    float lastThrottle_ = 0, lastSteer_ = 0, lastBrake_ = 0, lastHandbrake_ = 0;
};

}  // namespace rc
