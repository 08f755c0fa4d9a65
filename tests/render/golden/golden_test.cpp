// Golden pictures of the game's look: the main menu over its site backdrop, the showcase's
// first machine, and missions 1, 6 and 12 at fixed steps of their autopilot plans, drawn in
// the 1280×720 window under Xvfb and compared at half size with the pictures kept beside
// this file. A change that breaks the look (a shader that stops compiling, a lost shadow, a
// prop drawn black) fails here.
//
// After a deliberate change of the look (new vehicles, new props), bless the new pictures:
//
//   ROADCREW_BLESS_GOLDENS=1 ctest --preset debug -R render_golden
//
// then look at tests/render/golden/*.png and commit them. A failing comparison writes the
// picture it drew next to the test's temporary files and names it.

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "tests/render/client_fixture.h"

namespace rc::render::test {

namespace {

const std::string kGoldenDir = std::string(ROADCREW_SOURCE_DIR) + "/tests/render/golden/";

bool blessing() {
    const char* v = std::getenv("ROADCREW_BLESS_GOLDENS");
    return v && *v && std::string(v) != "0";
}

// Half the size, each pixel the mean of four: small files, and single-pixel rasteriser
// differences average out.
Picture halfSize(const Picture& p) {
    Picture out;
    out.width = p.width / 2, out.height = p.height / 2;
    out.rgba.resize(static_cast<size_t>(out.width * out.height * 4));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int sum = p.at(2 * x, 2 * y)[c] + p.at(2 * x + 1, 2 * y)[c] +
                                p.at(2 * x, 2 * y + 1)[c] + p.at(2 * x + 1, 2 * y + 1)[c];
                out.rgba[static_cast<size_t>((y * out.width + x) * 4 + c)] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

struct Difference {
    double meanLevels = 0;    // mean of |a - b| over every colour channel, in 0..255 levels
    double changedShare = 0;  // share of pixels where some channel differs by more than 24
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    const size_t pixels = static_cast<size_t>(a.width * a.height);
    size_t changed = 0;
    double total = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
            total += diff, worst = std::max(worst, diff);
        }
        if (worst > 24) ++changed;
    }
    d.meanLevels = total / static_cast<double>(pixels * 3);
    d.changedShare = static_cast<double>(changed) / static_cast<double>(pixels);
    return d;
}

// The tolerance: small shifts (a shadow edge a pixel over, a rounding in the driver) pass;
// a missing or recoloured object of any size, or the sun's shadows gone, does not.
constexpr double kMostMeanLevels = 1.0;
constexpr double kMostChangedShare = 0.004;

class GoldenPictures : public ClientTest {
protected:
    /// Compares a drawn frame with its golden picture, or replaces the picture when blessing.
    void check(const Picture& frame, const std::string& name) {
        ASSERT_EQ(frame.width, 1280);
        ASSERT_EQ(frame.height, 720);
        const Picture drawn = halfSize(frame);
        const std::string path = kGoldenDir + name + ".png";
        std::string error;
        if (blessing()) {
            ASSERT_TRUE(writePng(path, drawn, error)) << error;
            std::cout << "blessed " << path << "\n";
            return;
        }
        Picture golden;
        ASSERT_TRUE(readPng(path, golden, error))
            << error << " (bless it with ROADCREW_BLESS_GOLDENS=1)";
        ASSERT_EQ(golden.width, drawn.width) << path;
        ASSERT_EQ(golden.height, drawn.height) << path;
        const Difference d = compare(drawn, golden);
        std::cout << name << ": mean " << d.meanLevels << " levels, " << d.changedShare * 100
                  << " % of pixels changed\n";
        if (d.meanLevels > kMostMeanLevels || d.changedShare > kMostChangedShare) {
            const std::string actual = ::testing::TempDir() + "golden_" + name + "_drawn.png";
            writePng(actual, drawn, error);
            ADD_FAILURE() << name << " differs from " << path << ": mean " << d.meanLevels
                          << " levels, " << d.changedShare * 100 << " % of pixels changed; drawn "
                          << actual
                          << " (if the change is meant, bless it with ROADCREW_BLESS_GOLDENS=1)";
        }
    }

    /// Plays a mission's plan up to its last wanted step, checking the frame after each
    /// wanted step.
    void playAndCheck(int level, const std::vector<std::pair<int, std::string>>& shots) {
        const app::PlanParse parsed = app::readPlanFile(app::planPathForLevel(level));
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        app::Plan plan = parsed.plan;
        int last = 0;
        for (const auto& [step, name] : shots) last = std::max(last, step);
        ASSERT_LT(last, static_cast<int>(plan.steps.size()));
        plan.steps.resize(static_cast<size_t>(last + 1));
        app::PilotHooks hooks;
        hooks.clientMovesWalker = true;
        hooks.frame = [&](double seconds) { client_.frame(seconds); };
        std::vector<std::string> checked;
        hooks.afterStep = [&](const app::PlanStep&, int index) {
            for (const auto& [step, name] : shots) {
                if (step != index) continue;
                Picture frame;
                client_.redraw(&frame);
                check(frame, name);
                checked.push_back(name);
            }
        };
        std::ostringstream log;
        const app::AutopilotResult r = app::runPlan(client_.session(), plan, log, hooks);
        EXPECT_EQ(checked.size(), shots.size()) << log.str() << r.failure;
    }
};

TEST_F(GoldenPictures, TheMainMenuOverItsBackdrop) {
    std::string error;
    ASSERT_TRUE(client_.session().launch(error)) << error;
    ASSERT_TRUE(until([&] { return button("ClosePrivacy") != nullptr; }));
    frames(60);  // the panel has grown to its full size
    ASSERT_TRUE(tap("ClosePrivacy"));
    ASSERT_TRUE(
        until([&] { return client_.session().sceneName() == "Menu" && button("PlayBtn"); }, 900))
        << "still in " << client_.session().sceneName();
    frames(60);
    Picture frame;
    client_.redraw(&frame);
    check(frame, "main_menu");
}

TEST_F(GoldenPictures, TheShowcaseShowsTheExcavator) {
    std::string error;
    ASSERT_TRUE(client_.session().launch(error)) << error;
    ASSERT_TRUE(until([&] { return button("ClosePrivacy") != nullptr; }));
    frames(60);
    ASSERT_TRUE(tap("ClosePrivacy"));
    ASSERT_TRUE(
        until([&] { return client_.session().sceneName() == "Menu" && button("PlayBtn"); }, 900));
    frames(30);
    ASSERT_TRUE(tap("VehiclesBtn"));
    ASSERT_TRUE(until([&] { return button("RightBtn") != nullptr; }));
    frames(60);
    Picture frame;
    client_.redraw(&frame);
    check(frame, "showcase_excavator");
}

TEST_F(GoldenPictures, MissionOneDrivesToThePatchAndTipsTheBed) {
    playAndCheck(0, {{8, "mission01_drive"}, {14, "mission01_tip"}});
}

TEST_F(GoldenPictures, MissionSixsExcavatorAtTheRocks) {
    playAndCheck(5, {{10, "mission06_excavator"}, {20, "mission06_loading"}});
}

TEST_F(GoldenPictures, MissionTwelvesMixerPoursIntoTheBrokenPatch) {
    playAndCheck(11, {{7, "mission12_pouring"}});
}

}  // namespace

}  // namespace rc::render::test
