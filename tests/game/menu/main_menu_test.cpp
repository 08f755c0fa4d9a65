// The main menu and the small menu extras: what the saved volumes cost, the build's links,
// the splash timing, the promotion icon's real-time cycle.

#include "game/menu/main_menu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/menu/build_config.h"
#include "game/menu/icon_promotions.h"
#include "game/menu/sensitivity.h"
#include "game/menu/splash.h"
#include "game/menu/vehicles_show.h"
#include "game/state/saved_progress.h"
#include "platform/anim/animator.h"
#include "platform/services/url_opener.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

namespace {

// The scene holds what the menu refers to: two audio sources, the volume bars and the earnings
// label. The panels all point at the menu's own object, since these tests never look at them.
// Tests load it alone or append more objects to the text, then press buttons by calling the menu's
// methods and read the result from the store or the link opener.
constexpr const char* kMenu = R"(
objects:
  - name: ClickSound
    components: [{type: AudioSource, playOnAwake: false}]
  - name: AudioSource
    components: [{type: AudioSource, loop: true}]
  - name: Bars
    children:
      - {name: Sound, components: [{type: Image}]}
      - {name: Music, components: [{type: Image}]}
      - {name: Earning, components: [{type: Text}]}
  - name: Menu
    components:
      - {type: Main_Menu, MainPanel: ., SelectionPanel: ., MissionSelectionPanel: ., quitPanel: ., settingsPanel: .,
         TotalEarning: /Bars/Earning, soundB: /Bars/Sound, musicB: /Bars/Music}
)";

class MainMenuTest : public GameFixture {};

TEST_F(MainMenuTest, VolumesWrittenEveryFrameCostNothingUntilTheyChange) {
    load(kMenu);
    // The first frames may write the starting volumes. Flushing after them gives a settled row
    // count, so whatever is added later comes from the frames being measured.
    frames(2);
    ASSERT_TRUE(store().flush());
    const uint64_t settled = store().rowsWritten();
    frames(60);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(store().rowsWritten(), settled);

    // One press changes the sound volume and leaves the music volume alone. The 30 frames after it
    // repeat the new value and must not add more rows.
    get<game::Main_Menu>("/Menu").DecSound();
    frames(30);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(store().rowsWritten(), settled + 1);  // "Volume" once, "Music" not at all
    EXPECT_FLOAT_EQ(store().getFloat(game::saved::kVolume), 0.8f);
}

// Menu and panel both handle the two volumes. If they disagreed, they would overwrite each other
// and the row count would grow with the frames; a steady count shows that they settle on the same
// values.
TEST_F(MainMenuTest, ASensitivityPanelBesideTheMenuAddsNoWrites) {
    load(std::string(kMenu) + R"(
  - name: Panel
    components: [{type: Sensitivity, soundB: /Bars/Sound, musicB: /Bars/Music}]
)");
    frames(2);
    ASSERT_TRUE(store().flush());
    const uint64_t settled = store().rowsWritten();
    frames(60);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(store().rowsWritten(), settled);
}

TEST_F(MainMenuTest, TheLinksComeFromTheBuildSettings) {
    const std::string file = ::testing::TempDir() + "menu_links.yaml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the settings are read from it.
    std::ofstream(file) << "storePage: https://a.example.com/store\n"
                           "developerPage: https://a.example.com/dev\n"
                           "privacyPolicy: https://a.example.com/privacy\n"
                           "shareSubject: S\nshareBody: B\n";
    game::useBuildConfigFile(file);
    load(kMenu);
    frames(1);
    auto& menu = get<game::Main_Menu>("/Menu");
    auto& opener = engine().system<rc::UrlOpener>();
    // Pairs each button's method with its link, so a button wired to the wrong setting shows up by
    // its address.
    struct Case {
        void (game::Main_Menu::*press)();
        const char* url;
    };
    for (Case c : {Case{&game::Main_Menu::RateUs, "https://a.example.com/store"},
                   Case{&game::Main_Menu::More, "https://a.example.com/dev"},
                   Case{&game::Main_Menu::Privacy, "https://a.example.com/privacy"}}) {
        (menu.*c.press)();
        EXPECT_EQ(opener.lastOpened(), c.url);
    }
}

TEST_F(MainMenuTest, ABadSettingsFileOpensNothing) {
    const std::string file = ::testing::TempDir() + "menu_bad_links.yaml";
    // The refused scheme spoils the whole file, not just its own entry, so the privacy button has
    // nothing to open either.
    std::ofstream(file) << "storePage: javascript:alert(1)\n";
    game::useBuildConfigFile(file);
    load(kMenu);
    frames(1);
    get<game::Main_Menu>("/Menu").RateUs();
    get<game::Main_Menu>("/Menu").Privacy();
    EXPECT_TRUE(engine().system<rc::UrlOpener>().opened().empty());
}

class MenuExtrasTest : public GameFixture {};

TEST_F(MenuExtrasTest, ThePrivacyPanelAnimatesInAfterAFifthOfASecond) {
    load(R"(
objects:
  - name: Splash
    components: [{type: Splash, privacyPanel: /Panel, Loading: /Loading}]
  - name: Panel
    components: [{type: Animator}]
  - {name: Loading, active: false}
)");
    auto& animator = get<rc::Animator>("/Panel");
    // The two steps end at 0.15 s and 0.25 s, on either side of the 0.2 s delay.
    advance(0.15);
    EXPECT_FALSE(animator.getBool("enablePanel"));
    advance(0.1);
    EXPECT_TRUE(animator.getBool("enablePanel"));
    get<game::Splash>("/Splash").Close();
    EXPECT_TRUE(animator.getBool("disablePanel"));
    EXPECT_TRUE(at("/Loading").activeSelf());
    // The menu load is only checked as pending; it is not left to run in this small scene.
    EXPECT_TRUE(get<game::Splash>("/Splash").isInvoking("LoadMenu"));
}

TEST_F(MenuExtrasTest, ThePromotionIconChangesInRealTimeAndKeepsItsLink) {
    load(R"(
objects:
  - name: Icon
    components:
      - {type: Image}
      - {type: IconPromotions, time_to_change: 1, icon_sprite: ., icons: [a, b, c], urls: ["https://x.example.com/a", "https://x.example.com/b"]}
)");
    // No frame has run yet: the first picture and its link are in place as soon as the scene is
    // loaded.
    auto& promo = get<game::IconPromotions>("/Icon");
    auto& image = get<rc::Image>("/Icon");
    EXPECT_EQ(image.sprite, "a");
    EXPECT_EQ(promo.current_url, "https://x.example.com/a");
    engine().time().setTimeScale(0);  // the menu may stand still; the icon goes on
    bool changedAway = false;
    // Each step is just longer than the one-second period. The test assumes no order of pictures,
    // only that the icon leaves "a" at some point and that picture and link stay paired. Picture
    // "c" has no entry in the shorter list of links.
    for (int i = 0; i < 40; ++i) {
        advance(1.01);
        changedAway = changedAway || image.sprite != "a";
        // Every picture shows its own link; the one without a link opens nothing.
        const std::string want = image.sprite == "c" ? "" : "https://x.example.com/" + image.sprite;
        EXPECT_EQ(promo.current_url, want);
    }
    EXPECT_TRUE(changedAway);
}

TEST_F(MenuExtrasTest, AShowcaseWithoutViewsKeepsTheRememberedVehicle) {
    load(R"(
objects:
  - name: Show
    components: [{type: VehiclesShow, MainPanel: ., MainTransform: ., cams: []}]
)");
    // The remembered vehicle is static and not part of the scene, so the test sets its own
    // starting value. With no views there is nothing to step to, and neither direction may move it
    // off 0.
    game::VehiclesShow::count = 0;
    get<game::VehiclesShow>("/Show").LEFT();
    EXPECT_EQ(game::VehiclesShow::count.get(), 0);
    get<game::VehiclesShow>("/Show").RIGHT();
    EXPECT_EQ(game::VehiclesShow::count.get(), 0);
}

}  // namespace
