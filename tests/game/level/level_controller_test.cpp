// The level controller in the real GamePlay scene: star answers and the store page, and a
// completion recorded once however often success is reported; the set-up's placement.
#include <gtest/gtest.h>

#include "game/level/ui_script.h"
#include "game/menu/build_config.h"
#include "game/state/saved_progress.h"
#include "platform/services/url_opener.h"
#include "tests/game/game_fixture.h"

namespace {

// Runs the GamePlay scene with the shipped build settings and drives the level controller
// directly. A test puts its saved values in place, then calls start, which lets one frame pass
// before ui() is used. Outcomes are read from the store, the opened links and the object
// transforms.
class LevelControllerTest : public GameFixture {
protected:
    void start(int level) {
        game::useBuildConfigFile(std::string(ROADCREW_SOURCE_DIR) + "/assets/config/build.yaml");
        std::string error;
        ASSERT_TRUE(session().startLevel(level, error)) << error;
        frames(1);
    }
    game::UIScript& ui() { return *game::UIScript::instance.get(); }
    rc::UrlOpener& urls() { return engine().system<rc::UrlOpener>(); }
};

TEST_F(LevelControllerTest, FourOrFiveStarsOpenTheStorePage) {
    const struct {
        int stars;
        bool opens;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        start(0);
        // The opened links pile up over the cases in one engine, so each case compares with its
        // own starting count: four stars go from 0 to 1, five stars from 1 to 2.
        const size_t before = urls().opened().size();
        ui().Stars(c.stars);
        // The answer must be saved at once, before the two seconds in which the link opens and the
        // popup closes.
        EXPECT_EQ(store().getInt(game::saved::kGameRated), 1);
        advance(2);
        EXPECT_EQ(urls().opened().size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(urls().lastOpened(), game::buildConfig().storePage);
        }
        EXPECT_FALSE(ui().rateUsPopup->activeSelf());
    }
}

TEST_F(LevelControllerTest, RepeatedSuccessRecordsOnce) {
    store().setInt(game::saved::kUnlockedLevels, 2);
    start(2);
    ui().SuccessFunction();
    ui().SuccessFunction();
    advance(2.1);
    ui().Dia_Success();  // a stray second dialog call changes nothing saved either
    // Level 2 was the highest open one, so a single completion gives 3.
    EXPECT_EQ(store().getInt(game::saved::kUnlockedLevels), 3);
    EXPECT_EQ(store().getInt(game::saved::kTotalScore), ui().score);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
}

TEST_F(LevelControllerTest, VehicleTakesTheMarkersPose) {
    start(19);
    rc::Object* marker = engine().findPath("/VehicleMarkers/V19");
    rc::Object* excavator = engine().findPath("/Vehicles/Excavator");
    ASSERT_TRUE(marker && excavator);
    const rc::Vec3 p = marker->transform().position();
    const rc::Vec3 q = excavator->transform().position();
    EXPECT_NEAR(glm::distance(p, q), 0.0f, 1e-4f);
    const rc::Vec3 e = marker->transform().eulerAngles();
    // Raw angles are compared, so 0 and 360 degrees would count as different.
    const rc::Vec3 f = excavator->transform().eulerAngles();
    EXPECT_NEAR(glm::distance(e, f), 0.0f, 1e-3f);
}

}  // namespace
