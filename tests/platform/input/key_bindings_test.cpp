// The player's keys: swaps on a taken key, the menu keys kept, defaults back, the wait
// for a key on the settings screen, a tampered save, the help text, and hints that name
// the keys of the device in use.

#include "platform/input/key_bindings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/input/key_hint.h"
#include "platform/store/settings_store.h"

namespace rc {
namespace {

// Key names as the window spells them; anything else is no key.
std::string knownKey(std::string_view name) {
    for (const char* k : {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "E", "G", "Q", "P",
                          "Space", "Escape", "Return", "F1", "Tab"})
        if (name == k) return k;
    if (name == "g") return "G";
    return "";
}

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { keys.setKeyNames(knownKey); }
    SettingsStore store;
    KeyBindings keys;
};

TEST_F(KeyBindingsTest, OneKeyGivesOneActionAndATakenKeySwaps) {
    keys.load(store);
    EXPECT_EQ(keys.actionFor("W"), Action::Accelerate);
    EXPECT_EQ(keys.keysText(Action::Accelerate), "Up / W");
    // A free key: the slot's old key goes free.
    keys.bind(Action::Accelerate, 0, "g");
    EXPECT_EQ(keys.keysText(Action::Accelerate), "G / W");
    EXPECT_FALSE(keys.actionFor("Up"));
    // A key the brake holds: the brake takes the slot's old key instead.
    const std::string said = keys.bind(Action::Accelerate, 0, "S");
    EXPECT_EQ(keys.keysText(Action::Accelerate), "S / W");
    EXPECT_EQ(keys.keysText(Action::Brake), "Down / G");
    EXPECT_NE(said.find("Brake / reverse now takes G"), std::string::npos) << said;
    // The action's own other key: it moves over, nothing doubles.
    keys.bind(Action::Accelerate, 0, "W");
    EXPECT_EQ(keys.keysText(Action::Accelerate), "W");
    EXPECT_EQ(keys.actionFor("W"), Action::Accelerate);
    // Saved as they change, every slot.
    EXPECT_EQ(store.getText("keys.Accelerate.1"), "W");
    EXPECT_EQ(store.getText("keys.Accelerate.2"), "");
    EXPECT_EQ(store.getText("keys.Brake.2"), "G");
}

TEST_F(KeyBindingsTest, MenuKeysAndNonKeysAreRefusedAndDefaultsComeBack) {
    keys.load(store);
    struct Case {
        const char* key;
        const char* says;
    };
    for (const Case c : {Case{"Escape", "kept for the menus"}, Case{"Return", "kept for the menus"},
                         Case{"Tab", "kept for the menus"}, Case{"F1", "kept for the menus"},
                         Case{"Blorp", "'Blorp' is no key"}}) {
        SCOPED_TRACE(c.key);
        const std::string said = keys.bind(Action::Door, 0, c.key);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(keys.keysText(Action::Door), "E");
    }
    keys.bind(Action::Door, 0, "Q");
    keys.bind(Action::Accelerate, 1, "E");
    keys.resetToDefaults();
    for (Action a : KeyBindings::remappable()) {
        SCOPED_TRACE(KeyBindings::actionName(a));
        EXPECT_EQ(keys.keys(a), KeyBindings::defaults(a));
    }
    EXPECT_EQ(store.getText("keys.Door.1"), "E");
}

// The settings screen asks for a key: the next key binds, Escape keeps the old one.
TEST_F(KeyBindingsTest, ListeningTakesTheNextKeyOrEscapeKeepsTheOld) {
    keys.load(store);
    EXPECT_FALSE(keys.offer("G")) << "a key is only taken while a row waits for one";
    keys.listen(Action::Pause, 0);
    EXPECT_TRUE(keys.listening());
    EXPECT_TRUE(keys.offer("Escape"));
    EXPECT_FALSE(keys.listening());
    EXPECT_EQ(keys.keysText(Action::Pause), "P");
    keys.listen(Action::Pause, 0);
    EXPECT_TRUE(keys.offer("Q"));
    EXPECT_FALSE(keys.listening());
    EXPECT_EQ(keys.keysText(Action::Pause), "Q");
    EXPECT_NE(keys.message().find("Pause: Q"), std::string::npos) << keys.message();
}

// A save whose binding names no key (edited by hand): that slot falls back to its default,
// the message names the file, the saved key and what it held, and nothing else is lost.
TEST_F(KeyBindingsTest, ATamperedBindingFallsBackToItsDefaultAndKeepsTheRest) {
    const std::string file =
        ::testing::TempDir() + "keys_" + std::to_string(getpid()) + "_tampered.db";
    std::remove(file.c_str());
    {
        SettingsStore saved(file);
        saved.setInt("TotalScore", 900);
        saved.setText("keys.Accelerate.1", "Blorp");  // no such key
        saved.setText("keys.Door.1", "Q");
        saved.setText("keys.Pause.1", "Escape");  // a menu key
        saved.setText("keys.Brake.1", "W");       // the accelerator's default: not given
        saved.setText("keys.Accelerate.2", "Up");
    }
    SettingsStore reopened(file);
    const std::vector<std::string> problems = keys.load(reopened);
    ASSERT_EQ(problems.size(), 2u);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_NE(all.find("'" + file + "'"), std::string::npos) << all;
    EXPECT_NE(all.find("'keys.Accelerate.1' names 'Blorp', which is no key"), std::string::npos)
        << all;
    EXPECT_NE(all.find("'keys.Pause.1' names 'Escape'"), std::string::npos) << all;
    EXPECT_EQ(keys.keysText(Action::Door), "Q");
    EXPECT_EQ(keys.keysText(Action::Pause), "P");
    // Accelerate's first default (Up) is in its own second slot: no key is doubled.
    EXPECT_EQ(keys.keysText(Action::Accelerate), "Up");
    EXPECT_EQ(keys.keysText(Action::Brake), "W / S");
    EXPECT_EQ(reopened.getInt("TotalScore"), 900);
    std::remove(file.c_str());
}

TEST_F(KeyBindingsTest, TheHelpShowsTheKeysBoundNow) {
    keys.load(store);
    keys.bind(Action::ToolUp, 0, "G");
    const std::string help = keyHelpText(keys);
    EXPECT_NE(help.find("G / F  raise / lower the tool"), std::string::npos) << help;
    EXPECT_NE(help.find("Up / W, Down / S, Left / A, Right / D  accelerate"), std::string::npos)
        << help;
}

// Hints and lessons name the control's key or button on the keyboard and the gamepad, and
// read exactly as written for a touch or the mouse.
TEST_F(KeyBindingsTest, HintsNameTheKeysOfTheDeviceInUse) {
    keys.load(store);
    struct Case {
        InputDevice device;
        const char* hint;
        const char* shown;
    };
    const Case cases[] = {
        {InputDevice::Pointer, "Hold the accelerator to drive", "Hold the accelerator to drive"},
        {InputDevice::Pointer, "Good job drive now press break ",
         "Good job drive now press break "},
        {InputDevice::Keyboard, "Hold the accelerator to drive",
         "Hold the accelerator to drive (Up / W)"},
        {InputDevice::Keyboard, "Good job drive now press break ",
         "Good job drive now press break (Down / S)"},
        {InputDevice::Keyboard, "Good job drive now press right btn ",
         "Good job drive now press right btn (Right / D)"},
        {InputDevice::Keyboard, "Use the handbrake, then the brake",
         "Use the handbrake, then the brake (Space, Down / S)"},
        {InputDevice::Keyboard, "Now go to your garrage", "Now go to your garrage"},
        {InputDevice::Gamepad, "Hold the accelerator to drive",
         "Hold the accelerator to drive (RT)"},
        {InputDevice::Gamepad, "Steer left", "Steer left (left stick)"},
        {InputDevice::Gamepad, "Press the door button", "Press the door button (A)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        keys.setDevice(c.device);
        EXPECT_EQ(withKeys(c.hint, keys), c.shown);
    }
    keys.setDevice(InputDevice::Keyboard);
    keys.bind(Action::Accelerate, 0, "G");
    EXPECT_EQ(withKeys("Hold the accelerator to drive", keys),
              "Hold the accelerator to drive (G / W)");
}

}  // namespace
}  // namespace rc
