#pragma once
// The player's keys: which keyboard keys give each of the game's driving and tool actions,
// by key name as the window reads them ("Up", "W", "Space", "Left Shift"), two keys an
// action at most; and the device the player used last, so hints can name its key or
// button.
//
// Rules:
//  - One key, one action: binding a key another action holds gives that action the key
//    the slot had before (the two swap), so no key is lost.
//  - Escape, F1, F3, F11, Enter and Tab keep their menu and window roles; they bind to
//    nothing.
//  - Saved as texts "keys.<Action>.1" and "keys.<Action>.2" in the settings store, all
//    slots at each change; "" is a slot left empty. A missing slot is its default.
//  - A saved name that is no key (a tampered save) falls back to the slot's default key,
//    if no other action holds it, and is named in the messages load() returns; the other
//    keys and settings stay as saved.
// No SDL here: the window gives the function that checks key names.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_mapper.h"

namespace rc {

class SettingsStore;

/// The device the player used last.
enum class InputDevice { Pointer, Keyboard, Gamepad };

class KeyBindings : public EngineSystem {
public:
    static constexpr int kSlots = 2;
    using Keys = std::array<std::string, kSlots>;

    /// The actions a key can be bound to (driving, tools, pause), in the settings' order.
    static const std::vector<Action>& remappable();
    /// The action's name in saved keys and bindings ("Accelerate"); "" for menu actions.
    static const char* actionName(Action a);
    /// What the action does, as the settings screen shows it ("Accelerate", "Arm up").
    static const char* actionLabel(Action a);
    static Keys defaults(Action a);
    /// True for the keys kept for the menus and the window.
    static bool reserved(std::string_view key);
    /// The gamepad button or stick that gives the action ("RT", "A"); "" for none.
    static const char* padName(Action a);

    /// How the window checks a key name: the name as the window spells it, "" when there
    /// is no such key. Without one every name passes as written.
    void setKeyNames(std::function<std::string(std::string_view)> canonical);

    /// Reads the saved keys from `store` (kept for saving). Returns what was wrong, one
    /// message a bad slot, naming the file, the saved key and the name found.
    std::vector<std::string> load(SettingsStore& store);

    /// The action a key gives, or nullopt.
    std::optional<Action> actionFor(std::string_view key) const;
    const Keys& keys(Action a) const;
    /// The action's keys for a player to read: "Up / W"; "no key" when none.
    std::string keysText(Action a) const;

    /// Binds `key` to the action's slot (0 or 1), saving; returns what happened, for the
    /// player ("W now accelerates; Up steers left"), or why not.
    std::string bind(Action a, int slot, std::string_view key);
    /// Every key back to its default, saved.
    void resetToDefaults();

    // Waiting for a key on the settings screen.
    void listen(Action a, int slot);
    bool listening() const { return listening_.has_value(); }
    std::optional<std::pair<Action, int>> listeningTo() const { return listening_; }
    void cancelListening();
    /// The window's key while listening: Escape cancels, another key is bound. True when
    /// the key was taken (the window gives it to nothing else).
    bool offer(std::string_view key);
    /// The last outcome for the player to read (a key bound, a key kept, a fault in the
    /// save); "" when there is none.
    const std::string& message() const { return message_; }

    /// Counts each change of the keys, so screens redraw only then.
    uint64_t version() const { return version_; }

    InputDevice device() const { return device_; }
    void setDevice(InputDevice d) { device_ = d; }
    /// The key or button that gives `a` on the device in use, for hints: "Up / W" on the
    /// keyboard, "RT" on a gamepad, "" for a touch or the mouse.
    std::string nameFor(Action a) const;

private:
    std::string canonical(std::string_view key) const;
    void save();

    std::array<Keys, static_cast<size_t>(Action::Count)> keys_{};
    bool loaded_ = false;
    SettingsStore* store_ = nullptr;
    std::function<std::string(std::string_view)> canonical_;
    std::optional<std::pair<Action, int>> listening_;
    std::string message_;
    uint64_t version_ = 0;
    InputDevice device_ = InputDevice::Pointer;
};

/// The keys of the help panel, one line per action group, with the keys bound now.
std::string keyHelpText(const KeyBindings& keys);

}  // namespace rc
