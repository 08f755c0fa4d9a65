// The keys screen of the settings, by keys alone through the window's own event handling:
// a row waits for a key, the key binds and is saved, a taken key swaps, Escape keeps the
// old key, DEFAULT KEYS puts them back; a bound key drives; and the hints name the keys
// of the device used last.

#include <string>

#include "app/object_path.h"
#include "platform/input/key_bindings.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "tests/render/desktop_fixture.h"

namespace rc::render::test {

namespace {

class DesktopKeys : public DesktopInput {
protected:
    KeyBindings& keys() { return engine().system<KeyBindings>(); }
    std::string label(const char* button) {
        Object* o = engine().find(button);
        const Text* t = o ? o->getComponentInChildren<Text>(true) : nullptr;
        return t ? t->text() : "(no " + std::string(button) + ")";
    }
    std::string textOf(const char* name) {
        Object* o = app::resolveObjectPath(engine(), name).object;
        const Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text() : "(no " + std::string(name) + ")";
    }
    /// The keys screen, from the main menu by Tab and Enter.
    void toKeysScreen() {
        toMenuByKeys();
        ASSERT_TRUE(tabTo("SettingsBtn"));
        press(SDLK_RETURN);
        ASSERT_TRUE(until([&] { return reachable("KeysBtn"); }, 300)) << "no KEYS in settings";
        ASSERT_TRUE(tabTo("KeysBtn"));
        press(SDLK_RETURN);
        ASSERT_TRUE(until([&] { return reachable("Key0_0"); }, 300)) << "KEYS opened nothing";
        frames(2);
    }
};

}  // namespace

TEST_F(DesktopKeys, TheKeysScreenRebindsSwapsKeepsAndResets) {
    toKeysScreen();
    EXPECT_FALSE(reachable("SoundUp")) << "the settings under the keys screen still answer";
    EXPECT_EQ(label("Key0_0"), "Up");
    EXPECT_EQ(label("Key0_1"), "W");
    Picture shot;
    frames(1, &shot);
    keep(shot, "desktop_keys.png");

    // Accelerate's first key becomes G.
    ASSERT_TRUE(tabTo("Key0_0"));
    press(SDLK_RETURN);
    EXPECT_TRUE(keys().listening());
    EXPECT_EQ(label("Key0_0"), "...");
    press(SDLK_g);
    EXPECT_FALSE(keys().listening());
    EXPECT_EQ(label("Key0_0"), "G");
    EXPECT_EQ(keys().actionFor("G"), Action::Accelerate);
    EXPECT_FALSE(keys().actionFor("Up")) << "Up still accelerates";
    EXPECT_EQ(client_.session().store().getText("keys.Accelerate.1"), "G");

    // S belongs to the brake: the brake takes G in its place.
    press(SDLK_RETURN);  // the focus is still on the row's key
    press(SDLK_s);
    EXPECT_EQ(keys().keysText(Action::Accelerate), "S / W");
    EXPECT_EQ(keys().keysText(Action::Brake), "Down / G");
    EXPECT_EQ(label("Key1_1"), "G");
    EXPECT_NE(textOf("/Canvas/MenuPanel/SettingsPanel/KeysPanel/Window/Status").find("now takes G"),
              std::string::npos)
        << textOf("/Canvas/MenuPanel/SettingsPanel/KeysPanel/Window/Status");
    frames(1, &shot);
    keep(shot, "desktop_keys_swapped.png");

    // Escape while a row waits keeps its key, and leaves the screen open.
    press(SDLK_RETURN);
    press(SDLK_ESCAPE);
    EXPECT_EQ(keys().keysText(Action::Accelerate), "S / W");
    EXPECT_TRUE(open("KeysPanel"));
    EXPECT_FALSE(open("QuitPanel"));

    ASSERT_TRUE(tabTo("DefaultKeys"));
    press(SDLK_RETURN);
    EXPECT_EQ(keys().keysText(Action::Accelerate), "Up / W");
    EXPECT_EQ(keys().keysText(Action::Brake), "Down / S");
    EXPECT_EQ(label("Key0_0"), "Up");
    ASSERT_TRUE(tabTo("KeysBack"));
    press(SDLK_RETURN);
    EXPECT_FALSE(open("KeysPanel"));
    EXPECT_TRUE(reachable("KeysBtn")) << "BACK on the keys screen returns to the settings";
}

// A key bound on the keys screen drives in the mission; the key it replaced does not.
TEST_F(DesktopKeys, ABoundKeyDrivesAndTheOldOneNoLonger) {
    std::string error;
    keys().bind(Action::Accelerate, 0, "G");
    ASSERT_TRUE(client_.session().startLevel(0, error)) << error;
    ASSERT_TRUE(until([&] { return reachable("OK"); }, 400));
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return !open("Objective"); }, 120));
    auto* dc = followedVehicle(engine())->getComponent<DrivingController>();
    key(SDLK_UP, true);
    frames(10);
    EXPECT_EQ(dc->throttleInput, 0) << "Up still accelerates";
    key(SDLK_UP, false);
    key(SDLK_g, true);
    frames(10);
    EXPECT_GT(dc->throttleInput, 0) << "G does not accelerate";
    key(SDLK_g, false);
    frames(2);
    EXPECT_EQ(dc->throttleInput, 0);
}

// The first lesson names the key on the keyboard and the trigger on a gamepad, and reads
// as written again after a mouse click.
TEST_F(DesktopKeys, TheLessonNamesTheKeyOfTheDeviceUsedLast) {
    std::string error;
    ASSERT_TRUE(client_.session().startLevel(0, error)) << error;
    ASSERT_TRUE(until([&] { return reachable("OK"); }, 400));
    const std::string written = "Hold the accelerator to drive";
    ASSERT_TRUE(tap("OK"));  // by mouse: the text as written
    ASSERT_TRUE(until([&] { return !open("Objective"); }, 120));
    frames(2);
    EXPECT_EQ(textOf("/DrvCanvas/Accelerator/Text"), written);
    key(SDLK_LSHIFT, true);  // any key: the keyboard is in use
    frames(2);
    key(SDLK_LSHIFT, false);
    frames(2);
    EXPECT_EQ(textOf("/DrvCanvas/Accelerator/Text"), written + " (Up / W)");
    Picture shot;
    frames(1, &shot);
    keep(shot, "desktop_lesson_keys.png");

    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // Triggers at rest lie at the low end of the raw range.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    frames(2);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
    frames(2);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_RELEASED);
    frames(2);
    EXPECT_EQ(textOf("/DrvCanvas/Accelerator/Text"), written + " (RT)");
    frames(1, &shot);
    keep(shot, "desktop_lesson_gamepad.png");
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);

    mouse({5, 360}, true);
    frames(2);
    mouse({5, 360}, false);
    frames(2);
    EXPECT_EQ(textOf("/DrvCanvas/Accelerator/Text"), written);
}

}  // namespace rc::render::test
