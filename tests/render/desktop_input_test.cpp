// Keyboard and mouse on the desktop, through the window's own event handling: the menus
// and dialogs by keys alone, the settings' steering switch by mouse, Escape in a mission.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/physics/driving_controller.h"
#include "platform/services/advertising.h"
#include "platform/services/navigation_hud.h"
#include "platform/store/settings_store.h"
#include "tests/render/desktop_fixture.h"

namespace rc::render::test {

// The main menu at the shapes of common screens, and the settings window: no widget lies
// over another.
TEST_F(DesktopInput, MenuWidgetsDoNotOverlapAtWideAndSquareScreens) {
    toMenuByKeys();
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{960, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), s.w, s.h);
        frames(10);
        ASSERT_EQ(client_.width(), s.w) << "the window did not take the size";
        EXPECT_EQ(joined(overlaps("MainPanel", {"Caption"})), "");
        Picture shot;
        frames(1, &shot);
        keep(shot, "desktop_menu_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
    }
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 720);
    frames(10);
    ASSERT_TRUE(tap("SettingsBtn"));
    ASSERT_TRUE(until([&] { return reachable("ControlSwitch"); }, 300));
    EXPECT_EQ(joined(overlaps("SettingsPanel", {"KeysList"})), "");
    Picture shot;
    frames(1, &shot);
    keep(shot, "desktop_settings.png");
}

// The switch is drawn with the steering wheel's picture, yet a click on it is a click.
TEST_F(DesktopInput, TheSteeringSwitchInSettingsTakesAMouseClick) {
    toMenuByKeys();
    ASSERT_TRUE(tap("SettingsBtn"));
    ASSERT_TRUE(until([&] { return reachable("ControlSwitch"); }, 300));
    Image* look = engine().find("ControlSwitch")->getComponent<Image>();
    const ControlMode before = DrivingController::controlMode;
    const std::string firstLook = look->sprite;
    ASSERT_TRUE(tap("ControlSwitch"));
    EXPECT_NE(look->sprite, firstLook) << "the click never reached the switch";
    EXPECT_NE(DrivingController::controlMode, before);
    ASSERT_TRUE(tap("ControlSwitch"));
    EXPECT_EQ(look->sprite, firstLook);
    EXPECT_EQ(DrivingController::controlMode, before);
}

// Menus by keys: arrows and Tab move the focus, Enter and Space press, Escape goes back.
TEST_F(DesktopInput, TheMenusAnswerArrowsTabEnterAndEscape) {
    toMenuByKeys();
    ASSERT_FALSE(focusedName().empty()) << "the main menu offers no focus";
    // Each arrow moves the focus to another button or leaves it where it is; never away
    // from the menu's buttons.
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_RIGHT, SDLK_UP, SDLK_LEFT}) {
        press(k);
        EXPECT_NE(button(focusedName().c_str()), nullptr) << SDL_GetKeyName(k);
    }
    const std::string first = focusedName();
    press(SDLK_TAB);
    EXPECT_NE(focusedName(), first) << "Tab moves on";
    key(SDLK_LSHIFT, true);
    SDL_SetModState(KMOD_LSHIFT);
    press(SDLK_TAB);
    SDL_SetModState(KMOD_NONE);
    key(SDLK_LSHIFT, false);
    EXPECT_EQ(focusedName(), first) << "Shift+Tab moves back";

    ASSERT_TRUE(tabTo("SettingsBtn"));
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return reachable("ControlSwitch"); }, 300)) << "Enter opened nothing";
    // Escape on the main menu asks whether to leave; the keys' default there is "No".
    press(SDLK_ESCAPE);
    ASSERT_TRUE(until([&] { return !open("SettingsPanel") && open("QuitPanel"); }, 300));
    EXPECT_EQ(focusedName(), "NoBtn");
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return !open("QuitPanel"); }, 300));
    ASSERT_TRUE(tabTo("PlayBtn"));
    press(SDLK_SPACE);
    ASSERT_TRUE(until([&] { return reachable("Mission0"); }, 600)) << "Space pressed nothing";
    ASSERT_TRUE(tabTo("Mission0"));
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return client_.session().sceneName() == "GamePlay"; }, 1200))
        << "still in " << client_.session().sceneName();
}

// In a mission: Enter presses the objective's OK, then the keys drive (no focus is left
// over the driving controls), Escape pauses and resumes.
TEST_F(DesktopInput, InAMissionEnterPressesOkAndEscapePauses) {
    std::string error;
    ASSERT_TRUE(client_.session().startLevel(0, error)) << error;
    ASSERT_TRUE(until([&] { return reachable("OK"); }, 400));
    EXPECT_EQ(focusedName(), "OK");
    press(SDLK_TAB);  // the keys drive from here: the focus shows
    Picture objective;
    frames(1, &objective);
    keep(objective, "desktop_objective.png");
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return !open("Objective"); }, 120)) << "Enter did not press OK";
    frames(5);
    EXPECT_EQ(focusedName(), "") << "a focus over the driving controls would eat the arrows";
    Object* v = followedVehicle(engine());
    ASSERT_NE(v, nullptr);
    key(SDLK_UP, true);
    frames(30);
    EXPECT_GT(v->getComponent<DrivingController>()->throttleInput, 0);
    key(SDLK_UP, false);
    frames(2);

    press(SDLK_ESCAPE);
    EXPECT_TRUE(open("PauseDialog")) << "Escape did not pause";
    EXPECT_EQ(engine().time().timeScale(), 0);
    EXPECT_EQ(focusedName(), "Resume") << "the pause dialog's default";
    Picture paused;
    frames(1, &paused);
    keep(paused, "desktop_pause.png");
    press(SDLK_ESCAPE);
    EXPECT_FALSE(open("PauseDialog")) << "Escape did not resume";
    EXPECT_EQ(engine().time().timeScale(), 1);
    press(SDLK_ESCAPE);
    ASSERT_TRUE(open("PauseDialog"));
    press(SDLK_SPACE);  // Resume, the focused default
    EXPECT_FALSE(open("PauseDialog")) << "Space did not press Resume";
}

}  // namespace rc::render::test

namespace rc::render::test {

// The window's size as the player leaves it, and full screen by F11, are saved with the
// settings for the next start.
TEST_F(DesktopInput, TheWindowSizeAndFullScreenAreSaved) {
    std::string error;
    ASSERT_TRUE(client_.session().launch(error)) << error;
    frames(2);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.data1 = 1100;
    e.window.data2 = 650;
    SDL_PushEvent(&e);
    frames(2);
    SettingsStore& store = client_.session().store();
    EXPECT_EQ(store.getInt("window_width"), 1100);
    EXPECT_EQ(store.getInt("window_height"), 650);
    press(SDLK_F11);
    EXPECT_EQ(store.getInt("window_fullscreen"), 1);
    press(SDLK_F11);
    EXPECT_EQ(store.getInt("window_fullscreen"), 0);
}

}  // namespace rc::render::test

namespace rc::render::test {

// The mouse wheel over the mission strip moves it, toward later missions as the wheel
// turns toward the player and back again the other way.
TEST_F(DesktopInput, TheMouseWheelScrollsTheMissionStrip) {
    toMenuByKeys();
    ASSERT_TRUE(tap("PlayBtn"));
    ASSERT_TRUE(until([&] { return reachable("Mission0"); }, 600));
    frames(30);
    Object* content = engine().find("Content");
    ASSERT_NE(content, nullptr);
    auto wheel = [&](int notches) {
        const Rect r = rectOf("MissionSelectionPanel");
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), static_cast<int>(r.center().x),
                              static_cast<int>(r.center().y));
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
        frames(20);
        return content->transform().position().x;
    };
    const float start = content->transform().position().x;
    const float later = wheel(-3);
    EXPECT_LT(later, start - 10) << "the strip did not move toward the later missions";
    EXPECT_GT(wheel(3), later + 10) << "the strip did not come back";
}

}  // namespace rc::render::test

namespace rc::render::test {

// Mission 1 by a virtual gamepad alone: A presses the objective's OK, the right trigger
// drives to the marked point, the left trigger stops, RB tips the bed until the verdict.
TEST_F(DesktopInput, MissionOnePlayedByAGamepadEndsInSuccess) {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    struct Detach {
        SDL_Joystick* pad;
        int index;
        ~Detach() {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(index);
        }
    } detach{pad, index};
    auto button = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
        frames(2);
        SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
        frames(2);
    };
    auto axis = [&](SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(pad, a, v); };

    std::string error;
    ASSERT_TRUE(client_.session().startLevel(0, error)) << error;
    ASSERT_TRUE(until([&] { return reachable("OK"); }, 400));
    button(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(until([&] { return !open("Objective"); }, 120)) << "A did not press OK";
    Object* truck = followedVehicle(engine());
    ASSERT_NE(truck, nullptr);
    auto* dc = truck->getComponent<DrivingController>();
    auto* hud = truck->getComponent<NavigationHud>();
    ASSERT_TRUE(dc && hud && hud->latestTarget());
    Object* target = hud->latestTarget();
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    const bool arrived = until(
        [&] {
            return glm::length(target->transform().position() - truck->transform().position()) < 4;
        },
        900);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    ASSERT_TRUE(arrived) << "the truck never reached the marked point";
    EXPECT_TRUE(client_.input().keysDrive()) << "the pad drives: the controls are faded";
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    until([&] { return std::abs(dc->speed) < 0.5f; }, 300);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED);
    const bool won = until([&] { return open("SuccessDialog"); }, 60 * 30);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_RELEASED);
    Picture verdict;
    frames(1, &verdict);
    keep(verdict, "desktop_level0_gamepad_verdict.png");
    ASSERT_TRUE(won) << "no success dialog after tipping the bed at the patch";
    // The sponsor message covers the verdict: A presses nothing under it.
    auto* ads = engine().findSystem<Advertising>();
    if (ads->overlay().visible()) {
        EXPECT_EQ(focusedName(), "");
        button(SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(client_.session().sceneName(), "GamePlay");
        EXPECT_TRUE(open("SuccessDialog")) << "A pressed a verdict button under the overlay";
    }
}

}  // namespace rc::render::test
