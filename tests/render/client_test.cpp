// The windowed client end to end, under Xvfb: what a player sees on the main menu and in a
// mission's first frames, and mouse and key input reaching the game.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/core/time.h"
#include "platform/physics/driving_controller.h"
#include "platform/render/camera_rig.h"
#include "platform/services/advertising.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/text.h"
#include "tests/render/client_fixture.h"

namespace rc::render::test {

namespace {

// Enough different colours on a coarse grid that the frame is a picture, not a clear.
void expectNotBlank(const Picture& p) {
    ASSERT_GT(p.width, 0);
    std::set<uint32_t> colours;
    for (int y = 0; y < p.height; y += 16)
        for (int x = 0; x < p.width; x += 16) {
            const uint8_t* px = p.at(x, y);
            colours.insert(uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]);
        }
    EXPECT_GT(colours.size(), 12u) << "the frame is (nearly) one colour";
}

// The pixel just inside the left edge of a widget, at its middle height, shows the
// widget's colour with whatever the canvases draw over it there (a button's translucent
// frame); labels are centred, so they stay clear of that spot.
void expectWidgetColour(const Picture& p, const Object& o) {
    SCOPED_TRACE(o.path());
    const auto* img = o.getComponent<Image>();
    const auto* rt = o.getComponent<RectTransform>();
    ASSERT_TRUE(img && rt);
    ASSERT_EQ(img->color.a, 1) << "an opaque widget";
    const Rect r = rt->screenRect();
    ASSERT_FALSE(r.empty());
    const Vec2 at{std::floor(r.min.x + std::max(5.0f, r.width() * 0.06f)),
                  std::floor(r.center().y)};
    Vec3 want{img->color.r, img->color.g, img->color.b};
    bool above = false;
    const std::vector<UiDrawItem> items = o.engine().system<UiSystem>().drawList();
    ASSERT_TRUE(std::any_of(items.begin(), items.end(), [&](const UiDrawItem& i) {
        return i.image == img;
    })) << "the widget is not on screen";
    for (const UiDrawItem& item : items) {
        if (item.image == img)
            above = true;
        else if (above && item.image && item.rect.contains(at + Vec2(0.5f))) {
            const Color c = item.image->color;
            want = want * (1 - c.a) + Vec3(c.r, c.g, c.b) * c.a;
        }
    }
    const uint8_t* px = p.at(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_NE(px, nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(px[k], std::lround(want[k] * 255), 3)
            << "channel " << k << " at (" << at.x << ", " << at.y << ")";
}

void keep(const Picture& p, const std::string& name) {
    std::string error;
    writePng(::testing::TempDir() + name, p, error);
}

}  // namespace

TEST_F(ClientTest, SplashPrivacyPanelLeadsToAMenuInItsColours) {
    std::string error;
    ASSERT_TRUE(client_.session().launch(error)) << error;
    ASSERT_TRUE(until([&] {
        return button("ClosePrivacy") &&
               engine().findSystem<UiSystem>()->canReach(*button("ClosePrivacy"));
    }));
    Picture splash;
    frames(60, &splash);  // the panel has grown to its full size
    expectNotBlank(splash);
    expectWidgetColour(splash, *engine().find("ClosePrivacy"));
    keep(splash, "client_splash.png");

    ASSERT_TRUE(tap("ClosePrivacy"));
    ASSERT_TRUE(
        until([&] { return client_.session().sceneName() == "Menu" && button("PlayBtn"); }, 900))
        << "still in " << client_.session().sceneName();
    Picture menu;
    frames(30, &menu);
    keep(menu, "client_menu.png");
    expectNotBlank(menu);
    for (const char* name : {"PlayBtn", "VehiclesBtn", "SettingsBtn"}) {
        Object* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        expectWidgetColour(menu, *o);
    }
}

// A first launch by mouse: privacy panel, main menu, mission selection, mission 1.
// The very first frame is the whole splash: its title already lettered, its background in
// exactly its own colour (laid as the view's clear, not drawn over it).
TEST_F(ClientTest, TheSplashsFirstFrameHasItsTitleAndExactBackground) {
    std::string error;
    ASSERT_TRUE(client_.session().launch(error)) << error;
    Picture first;
    frames(1, &first);
    ASSERT_GT(first.width, 0);
    const Image* back = engine().find("Background")->getComponent<Image>();
    ASSERT_NE(back, nullptr);
    for (const Vec2 at : {Vec2(4, 4), Vec2(first.width - 5, first.height - 5)}) {
        const uint8_t* px = first.at(static_cast<int>(at.x), static_cast<int>(at.y));
        ASSERT_NE(px, nullptr);
        const float want[] = {back->color.r, back->color.g, back->color.b};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(px[k], std::lround(want[k] * 255))
                << "channel " << k << " at (" << at.x << ", " << at.y << ")";
    }
    // The title's letters in its yellow.
    const Rect title = rectOf("Title");
    const Color ink = engine().find("Title")->getComponent<Text>()->color;
    int lettered = 0;
    for (int y = static_cast<int>(title.min.y); y < static_cast<int>(title.max.y); y += 2)
        for (int x = static_cast<int>(title.min.x); x < static_cast<int>(title.max.x); x += 2)
            if (const uint8_t* px = first.at(x, y);
                px && std::abs(px[0] - std::lround(ink.r * 255)) < 8 &&
                std::abs(px[1] - std::lround(ink.g * 255)) < 8 &&
                std::abs(px[2] - std::lround(ink.b * 255)) < 8)
                ++lettered;
    EXPECT_GT(lettered, 200) << "the title is not lettered in the first frame";
}

TEST_F(ClientTest, FromTheSplashThroughTheMenusIntoTheFirstMission) {
    std::string error;
    ASSERT_TRUE(client_.session().launch(error)) << error;
    auto reachable = [&](const char* name) {
        Button* b = button(name);
        return b && engine().findSystem<UiSystem>()->canReach(*b);
    };
    ASSERT_TRUE(until([&] { return reachable("ClosePrivacy"); }));
    frames(60);
    ASSERT_TRUE(tap("ClosePrivacy"));
    ASSERT_TRUE(until([&] { return reachable("PlayBtn"); }, 900));
    frames(30);
    ASSERT_TRUE(tap("PlayBtn"));
    ASSERT_TRUE(until([&] { return reachable("Mission0"); }, 600)) << "no mission card to tap";
    Picture selection;
    frames(60, &selection);
    keep(selection, "client_missions.png");
    expectNotBlank(selection);
    ASSERT_TRUE(tap("Mission0"));
    ASSERT_TRUE(until([&] { return client_.session().sceneName() == "GamePlay"; }, 1200))
        << "still in " << client_.session().sceneName();
    Picture mission;
    frames(60, &mission);
    keep(mission, "client_mission1.png");
    expectNotBlank(mission);
}

TEST_F(ClientTest, MissionFirstFramesShowTheDrivingControls) {
    std::string error;
    ASSERT_TRUE(client_.session().startLevel(0, error)) << error;
    Picture p;
    frames(90, &p);
    keep(p, "client_level0.png");
    expectNotBlank(p);
    // The first-play tutorial shows the accelerator alone at first.
    for (const char* name : {"Accelerator", "PauseButton"}) {
        Object* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        expectWidgetColour(p, *o);
    }
}

class DrivingInput : public ClientTest {
protected:
    // Level index 0 starts in the dump truck; the objective's OK lets the player drive.
    DrivingController* startDriving() {
        std::string error;
        EXPECT_TRUE(client_.session().startLevel(0, error)) << error;
        frames(10);
        until([&] { return tap("OK"); }, 400);
        frames(5);
        Object* v = followedVehicle(engine());
        return v ? v->getComponent<DrivingController>() : nullptr;
    }
};

TEST_F(DrivingInput, HoldingTheOnScreenAcceleratorByMouseSpeedsTheVehicleUp) {
    DrivingController* dc = startDriving();
    ASSERT_NE(dc, nullptr) << "no vehicle under the chase camera";
    const float before = dc->speed;
    const Rect r = rectOf("Accelerator");
    ASSERT_FALSE(r.empty());
    mouse(r.center(), true);
    frames(120);
    EXPECT_TRUE(button("Accelerator")->pressed());
    EXPECT_GT(dc->speed, before + 3) << "km/h after two seconds on the pedal";
    mouse(r.center(), false);
    frames(2);
    EXPECT_FALSE(button("Accelerator")->pressed());
    EXPECT_EQ(dc->throttleInput, 0);
}

TEST_F(DrivingInput, ArrowKeysDriveAndPPauses) {
    DrivingController* dc = startDriving();
    ASSERT_NE(dc, nullptr);
    key(SDLK_UP, true);
    frames(90);
    EXPECT_TRUE(button("Accelerator")->pressed()) << "the key holds the on-screen pedal down";
    EXPECT_GT(dc->speed, 3);
    key(SDLK_UP, false);
    key(SDLK_RIGHT, true);
    frames(2);
    EXPECT_EQ(dc->steerInput, 1);
    key(SDLK_RIGHT, false);
    frames(2);
    EXPECT_EQ(dc->steerInput, 0);

    key(SDLK_p, true);
    frames(1);
    key(SDLK_p, false);
    frames(3);
    EXPECT_EQ(engine().time().timeScale(), 0) << "P taps the pause button";
    Object* dialog = engine().find("PauseDialog");
    EXPECT_TRUE(dialog && dialog->activeInHierarchy());
    key(SDLK_p, true);
    frames(1);
    key(SDLK_p, false);
    frames(3);
    EXPECT_EQ(engine().time().timeScale(), 1) << "P again resumes";
}

// Mission 1 to its verdict by keys: drive to the marked point, stop, tip the bed until
// the road patch is done.
TEST_F(DrivingInput, MissionOnePlayedByKeysEndsInSuccess) {
    DrivingController* dc = startDriving();
    ASSERT_NE(dc, nullptr);
    Object* truck = &dc->object();
    auto* hud = truck->getComponent<NavigationHud>();
    ASSERT_TRUE(hud && hud->latestTarget());
    Object* target = hud->latestTarget();
    key(SDLK_UP, true);
    const bool arrived = until(
        [&] {
            return glm::length(target->transform().position() - truck->transform().position()) < 4;
        },
        900);
    key(SDLK_UP, false);
    ASSERT_TRUE(arrived) << "the truck never reached the marked point";
    key(SDLK_DOWN, true);
    until([&] { return std::abs(dc->speed) < 0.5f; }, 300);
    key(SDLK_DOWN, false);
    key(SDLK_r, true);
    const bool won = until(
        [&] {
            Object* d = engine().find("SuccessDialog");
            return d && d->activeInHierarchy();
        },
        60 * 30);
    key(SDLK_r, false);
    Picture verdict;
    frames(1, &verdict);
    keep(verdict, "client_level0_verdict.png");
    ASSERT_TRUE(won) << "no success dialog after tipping the bed at the patch";

    // Back on the mission list, mission 2 is open.
    auto reachable = [&](const char* name) {
        Button* b = button(name);
        return b && engine().findSystem<UiSystem>()->canReach(*b);
    };
    auto* ads = engine().findSystem<Advertising>();
    ASSERT_TRUE(until([&] { return !ads->overlay().visible(); }, 60 * 10))
        << "the sponsor message never ended";
    if (until([&] { return reachable("NoThanks"); }, 60 * 3)) {
        ASSERT_TRUE(tap("NoThanks"));  // the rate-us popup
    }
    ASSERT_TRUE(until([&] { return reachable("Levels"); }, 60 * 10))
        << "the verdict's Levels button never came free";
    ASSERT_TRUE(tap("Levels"));
    ASSERT_TRUE(until(
        [&] { return client_.session().sceneName() == "Menu" && reachable("Mission1"); }, 1200))
        << "mission 2 is not open on the list";
    Picture list;
    frames(30, &list);
    keep(list, "client_missions_after.png");
}

// Level index 5 begins on foot: walk to the excavator with the keys, the door button
// shows, E boards, and the chase camera takes the excavator.
TEST_F(ClientTest, OnFootTheWalkerReachesTheExcavatorAndBoardsWithE) {
    std::string error;
    ASSERT_TRUE(client_.session().startLevel(5, error)) << error;
    frames(10);
    ASSERT_TRUE(until([&] { return tap("OK"); }, 400));
    Object* walker = engine().findWithTag("Player");
    Object* entry = engine().findWithTag("ExcavatorEntry");
    ASSERT_TRUE(walker && entry);
    // A scripted player: turn toward the entry volume, walk while facing it.
    SDL_Keycode turning = 0;
    bool walking = false;
    const bool reached = until(
        [&] {
            if (Object* door = engine().find("DoorButton"); door && door->activeInHierarchy())
                return true;
            const Vec3 to = entry->transform().position() - walker->transform().position();
            const Vec3 f = walker->transform().forward();
            const float side = f.z * to.x - f.x * to.z;  // + when the entry lies to the right
            const float ahead = f.x * to.x + f.z * to.z;
            const SDL_Keycode want = ahead > 0 && std::abs(side) < 0.2f * ahead ? 0
                                     : side > 0                                 ? SDLK_RIGHT
                                                                                : SDLK_LEFT;
            if (want != turning) {
                if (turning) key(turning, false);
                if (want) key(want, true);
                turning = want;
            }
            if (walking != (want == 0)) key(SDLK_UP, walking = want == 0);
            return false;
        },
        60 * 40);
    if (turning) key(turning, false);
    if (walking) key(SDLK_UP, false);
    Picture onFoot;
    frames(2, &onFoot);
    keep(onFoot, "client_level5_door.png");
    ASSERT_TRUE(reached) << "the walker never reached the entry volume";
    key(SDLK_e, true);
    frames(1);
    key(SDLK_e, false);
    ASSERT_TRUE(until([&] { return followedVehicle(engine()) != nullptr; }, 600))
        << "E did not board";
    Object* v = followedVehicle(engine());
    EXPECT_EQ(v->name(), "Excavator");
    EXPECT_TRUE(v->getComponent<DrivingController>()->isActiveAndEnabled());
    Picture aboard;
    frames(60, &aboard);
    keep(aboard, "client_level5_aboard.png");
    expectNotBlank(aboard);

    // J and L hold the swing buttons, and the arm turns about its base.
    Object* base = engine().findPath("/Vehicles/Excavator/ArmBase");
    ASSERT_NE(base, nullptr);
    struct Swing {
        SDL_Keycode key;
        const char* button;
    };
    for (const Swing s : {Swing{SDLK_j, "SwingLeft"}, Swing{SDLK_l, "SwingRight"}}) {
        SCOPED_TRACE(s.button);
        const Quat before = base->transform().localRotation();
        key(s.key, true);
        frames(30);
        ASSERT_NE(button(s.button), nullptr);
        EXPECT_TRUE(button(s.button)->pressed()) << "the key does not hold its swing button";
        EXPECT_LT(std::abs(glm::dot(before, base->transform().localRotation())), 0.9999f)
            << "the arm did not swing";
        key(s.key, false);
        frames(2);
        EXPECT_FALSE(button(s.button)->pressed());
    }
}

}  // namespace rc::render::test
