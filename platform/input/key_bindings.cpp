/*
 * Keeps which keys trigger each game action, two slots per action, and reads, changes and saves
 * that assignment. One static table supplies the actions, their defaults and the order in which
 * conflicts are settled; the member array holds the current keys once load, bind or a reset has
 * filled it, and until then lookups answer from the defaults. A settings screen calls listen and
 * passes the next key to offer, which hands it to bind; bind and load both keep a key from
 * belonging to two actions. Each change raises a version counter and leaves a sentence for the
 * player in the message.
 */
#include "platform/input/key_bindings.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/store/settings_store.h"

namespace rc {

namespace {

// The name becomes part of the save entry, so changing one orphans the player's saved keys; the
// label is only shown. An empty second key means the action has no default there. Default keys go
// into the bindings without passing through canonical(), so they must be spelled exactly as it
// would return them.
struct ActionInfo {
    Action action;
    const char* name;
    const char* label;
    const char* key1;
    const char* key2;
    const char* pad;
};

// The remappable actions in the settings' order, with their default keys and pad controls.
const std::vector<ActionInfo>& table() {
    // Row order matters beyond display: actionFor searches from the top, so when a save gives two
    // actions the same key, the upper row keeps it. Confirm, FocusNext and FocusPrev have no row,
    // which is what makes them impossible to rebind.
    static const std::vector<ActionInfo> rows = {
        {Action::Accelerate, "Accelerate", "Accelerate", "Up", "W", "RT"},
        {Action::Brake, "Brake", "Brake / reverse", "Down", "S", "LT"},
        {Action::SteerLeft, "SteerLeft", "Steer left", "Left", "A", "left stick"},
        {Action::SteerRight, "SteerRight", "Steer right", "Right", "D", "left stick"},
        {Action::Handbrake, "Handbrake", "Handbrake", "Space", "", "X"},
        {Action::Door, "Door", "Door button", "E", "", "A"},
        {Action::Pause, "Pause", "Pause", "P", "", "Start"},
        {Action::ToolUp, "ToolUp", "Tool up", "R", "", "RB"},
        {Action::ToolDown, "ToolDown", "Tool down", "F", "", "LB"},
        {Action::ArmUp, "ArmUp", "Arm up", "I", "", "d-pad up"},
        {Action::ArmDown, "ArmDown", "Arm down", "K", "", "d-pad down"},
        {Action::ArmLeft, "ArmLeft", "Swing left", "J", "", "d-pad left"},
        {Action::ArmRight, "ArmRight", "Swing right", "L", "", "d-pad right"},
        {Action::BucketIn, "BucketIn", "Bucket in", "O", "", "right stick up"},
        {Action::BucketOut, "BucketOut", "Bucket out", "U", "", "right stick down"},
        {Action::Crusher, "Crusher", "Crusher", "C", "", "Y"},
        {Action::Chute, "Chute", "Mixer chute", "V", "", "Back"},
    };
    return rows;
}

// Null for an action without a row; callers use that as the test for "cannot be remapped". The
// pointer stays valid because the table is static and never changed.
const ActionInfo* info(Action a) {
    for (const ActionInfo& r : table())
        if (r.action == a) return &r;
    return nullptr;
}

// Slots count from 0 in code and from 1 in the save: Accelerate's slot 0 is "keys.Accelerate.1".
std::string savedKey(const ActionInfo& r, int slot) {
    return fmt::format("keys.{}.{}", r.name, slot + 1);
}

}  // namespace

const std::vector<Action>& KeyBindings::remappable() {
    static const std::vector<Action> all = [] {
        std::vector<Action> v;
        for (const ActionInfo& r : table()) v.push_back(r.action);
        return v;
    }();
    return all;
}

const char* KeyBindings::actionName(Action a) {
    const ActionInfo* r = info(a);
    return r ? r->name : "";
}

const char* KeyBindings::actionLabel(Action a) {
    const ActionInfo* r = info(a);
    return r ? r->label : "";
}

KeyBindings::Keys KeyBindings::defaults(Action a) {
    const ActionInfo* r = info(a);
    return r ? Keys{r->key1, r->key2} : Keys{};
}

const char* KeyBindings::padName(Action a) {
    const ActionInfo* r = info(a);
    return r ? r->pad : "";
}

// The comparison is exact, so load and bind pass the name through canonical() first.
bool KeyBindings::reserved(std::string_view key) {
    for (const char* k : {"Escape", "F1", "F3", "F11", "Return", "Keypad Enter", "Tab"})
        if (key == k) return true;
    return false;
}

// The function must return an empty string for a name that is no key, since load and bind reject
// on that. Set it before load, or saved names are taken just as they are written.
void KeyBindings::setKeyNames(std::function<std::string(std::string_view)> canonical) {
    canonical_ = std::move(canonical);
}

std::string KeyBindings::canonical(std::string_view key) const {
    if (key.empty()) return {};
    return canonical_ ? canonical_(key) : std::string(key);
}

// Keeps a pointer to the store for later saves, so the store must outlive these bindings or the
// last call to save.
std::vector<std::string> KeyBindings::load(SettingsStore& store) {
    store_ = &store;
    // Set before the lookups below: with it false, keys() and therefore actionFor would answer
    // from the defaults instead of the array being filled here.
    loaded_ = true;
    std::vector<std::string> problems;
    for (const ActionInfo& r : table()) keys_[static_cast<size_t>(r.action)] = defaults(r.action);
    // The saved keys first, then the defaults of the slots whose saved name was no key,
    // so a fallback never takes a key the player gave another action.
    struct Fallback {
        Action action;
        int slot;
        std::string key, found;
    };
    std::vector<Fallback> fallbacks;
    for (const ActionInfo& r : table()) {
        for (int slot = 0; slot < kSlots; ++slot) {
            const std::string key = savedKey(r, slot);
            // A missing entry leaves the default in place, while an entry with empty text passes
            // the check below and clears the slot, so a key the player gave up does not come back.
            if (!store.hasText(key)) continue;
            const std::string found = store.getText(key);
            std::string name = canonical(found);
            if (!found.empty() && (name.empty() || reserved(name))) {
                fallbacks.push_back({r.action, slot, key, found});
                name.clear();
            }
            keys_[static_cast<size_t>(r.action)][static_cast<size_t>(slot)] = name;
        }
    }
    for (const Fallback& f : fallbacks) {
        const std::string def = defaults(f.action)[static_cast<size_t>(f.slot)];
        // Say Door's saved key is unreadable and its default is E. If Tool up was saved with E,
        // Door's slot stays empty; otherwise Door gets E again.
        const bool free = !def.empty() && !actionFor(def);
        if (free) keys_[static_cast<size_t>(f.action)][static_cast<size_t>(f.slot)] = def;
        problems.push_back(fmt::format(
            "save file '{}': the key binding '{}' names '{}', which is no key{}; {}", store.path(),
            f.key, f.found, reserved(f.found) ? " a game action can have" : "",
            free ? fmt::format("{} uses its default key {}", actionLabel(f.action), def)
                 : fmt::format("{} has no key there", actionLabel(f.action))));
    }
    // Two actions saved with one key (a hand-edited save): the later one lets it go.
    for (const ActionInfo& r : table())
        for (int slot = 0; slot < kSlots; ++slot) {
            std::string& k = keys_[static_cast<size_t>(r.action)][static_cast<size_t>(slot)];
            if (k.empty()) continue;
            const std::optional<Action> first = actionFor(k);
            // actionFor names only the action, so a key repeated within one action needs its own
            // test: with W saved in both slots of Accelerate, the second is cleared.
            const bool earlierSlot =
                first == r.action && slot == 1 && keys_[static_cast<size_t>(r.action)][0] == k;
            if ((first && *first != r.action) || earlierSlot) {
                problems.push_back(fmt::format(
                    "save file '{}': the key binding '{}' names {}, which {} already has; "
                    "it is left empty",
                    store.path(), savedKey(r, slot), k, actionLabel(*first)));
                k.clear();
            }
        }
    if (!problems.empty()) message_ = problems.back();
    ++version_;
    return problems;
}

// Returns the first match in table order; an empty name matches nothing, or it would find the
// first unused slot.
std::optional<Action> KeyBindings::actionFor(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    for (const ActionInfo& r : table()) {
        const Keys& k = keys(r.action);
        for (const std::string& name : k)
            if (name == key) return r.action;
    }
    return std::nullopt;
}

// Every action's default keys, by action.
static std::array<KeyBindings::Keys, static_cast<size_t>(Action::Count)> allDefaults() {
    // Default-initialised: the strings start empty (clang 14 crashes on `all{}` here).
    std::array<KeyBindings::Keys, static_cast<size_t>(Action::Count)> all;
    for (const ActionInfo& r : table())
        all[static_cast<size_t>(r.action)] = KeyBindings::defaults(r.action);
    return all;
}

const KeyBindings::Keys& KeyBindings::keys(Action a) const {
    if (!loaded_) {
        // Before load (a headless run, a test): the defaults.
        static const auto fresh = allDefaults();
        return fresh[static_cast<size_t>(a)];
    }
    return keys_[static_cast<size_t>(a)];
}

std::string KeyBindings::keysText(Action a) const {
    std::string s;
    for (const std::string& k : keys(a))
        if (!k.empty()) s += (s.empty() ? "" : " / ") + k;
    return s.empty() ? "no key" : s;
}

// The returned text is also kept as the message, for refusals as well as success. A key in use
// elsewhere is swapped, not refused: giving Handbrake's first slot E while it holds Space leaves
// Door with Space.
std::string KeyBindings::bind(Action a, int slot, std::string_view key) {
    if (!info(a) || slot < 0 || slot >= kSlots) return message_ = "that action takes no key";
    // The array is not filled before load, so the defaults are copied in first; otherwise this one
    // change would wipe out every other key.
    if (!loaded_) {
        for (const ActionInfo& r : table())
            keys_[static_cast<size_t>(r.action)] = defaults(r.action);
        loaded_ = true;
    }
    const std::string name = canonical(key);
    if (name.empty()) return message_ = fmt::format("'{}' is no key", key);
    if (reserved(name))
        return message_ = fmt::format("{} is kept for the menus; {} keeps {}", name, actionLabel(a),
                                      keysText(a));
    std::string& mine = keys_[static_cast<size_t>(a)][static_cast<size_t>(slot)];
    if (mine == name) return message_ = fmt::format("{}: {}", actionLabel(a), keysText(a));
    // A copy, because the reference is overwritten below and the other action may need the old
    // key.
    const std::string old = mine;
    std::string taken;
    if (const std::optional<Action> other = actionFor(name)) {
        // If the key sits in this action's other slot, that slot is emptied instead of swapped: Up
        // and W, with W bound to the first slot, becomes W alone.
        for (std::string& k : keys_[static_cast<size_t>(*other)])
            if (k == name) k = *other == a ? std::string() : old;
        if (*other != a)
            taken = old.empty() ? fmt::format("; {} has no key there now", actionLabel(*other))
                                : fmt::format("; {} now takes {}", actionLabel(*other), old);
    }
    mine = name;
    save();
    return message_ = fmt::format("{}: {}{}", actionLabel(a), keysText(a), taken);
}

void KeyBindings::resetToDefaults() {
    for (const ActionInfo& r : table()) keys_[static_cast<size_t>(r.action)] = defaults(r.action);
    loaded_ = true;
    listening_.reset();
    save();
    message_ = "every key is back to its default";
}

void KeyBindings::listen(Action a, int slot) {
    if (!info(a) || slot < 0 || slot >= kSlots) return;
    listening_ = std::make_pair(a, slot);
    message_ = fmt::format("press a key for {} (Escape keeps {})", actionLabel(a), keysText(a));
    ++version_;
}

// The message is built before the reset because it reads the action being listened for.
void KeyBindings::cancelListening() {
    if (!listening_) return;
    message_ =
        fmt::format("{} keeps {}", actionLabel(listening_->first), keysText(listening_->first));
    listening_.reset();
    ++version_;
}

// True means the key was used up here, even when bind refused it; a refused key also ends the
// listening.
bool KeyBindings::offer(std::string_view key) {
    if (!listening_) return false;
    if (key == "Escape") {
        cancelListening();
        return true;
    }
    // Copied out by value, so the reset on the next line cannot invalidate them.
    const auto [a, slot] = *listening_;
    listening_.reset();
    bind(a, slot, key);
    // Needed although save also raises it: bind returns early on a refused or unchanged key, yet
    // the prompt has still ended.
    ++version_;
    return true;
}

void KeyBindings::save() {
    ++version_;
    // Without a store, before any load, changes last only as long as this object.
    if (!store_) return;
    for (const ActionInfo& r : table())
        for (int slot = 0; slot < kSlots; ++slot)
            store_->setText(savedKey(r, slot),
                            keys_[static_cast<size_t>(r.action)][static_cast<size_t>(slot)]);
}

std::string KeyBindings::nameFor(Action a) const {
    switch (device_) {
        case InputDevice::Keyboard:
            return keysText(a);
        case InputDevice::Gamepad:
            return padName(a);
        case InputDevice::Pointer:
            break;
    }
    return {};
}

std::string keyHelpText(const KeyBindings& k) {
    auto keys = [&](Action a) { return k.keysText(a); };
    // The placeholders are filled by position, so the arguments must follow the text; Pause comes
    // last because its line does. Keys written out in the text are fixed ones that bindings do not
    // alter.
    return fmt::format(
        "{}, {}, {}, {}  accelerate, brake, steer left, right; or walk\n"
        "{}  handbrake      {}  get in (door button)\n"
        "{} / {}  raise / lower the tool (bed, blade, lift, roller)\n"
        "{} / {}  arm up / down    {} / {}  swing left / right\n"
        "{} / {}  bucket in / out  {}  crusher roller   {}  mixer chute\n"
        "{} or Esc  pause / resume   Esc  back in menus\n"
        "Menus: arrows or Tab move, Enter or Space press\n"
        "F11  full screen   F3  frame time   F1  this help\n"
        "Settings > KEYS changes the keys",
        keys(Action::Accelerate), keys(Action::Brake), keys(Action::SteerLeft),
        keys(Action::SteerRight), keys(Action::Handbrake), keys(Action::Door), keys(Action::ToolUp),
        keys(Action::ToolDown), keys(Action::ArmUp), keys(Action::ArmDown), keys(Action::ArmLeft),
        keys(Action::ArmRight), keys(Action::BucketIn), keys(Action::BucketOut),
        keys(Action::Crusher), keys(Action::Chute), keys(Action::Pause));
}

}  // namespace rc
