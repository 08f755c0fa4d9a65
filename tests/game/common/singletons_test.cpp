// The singleton handles and the operations that go through them: a handle reads as its
// script while the script lives and as null before, after its object is gone and after a
// process-state reset; the verdict and the hints reach the running level's controller and
// panel, and do nothing in a level without them.

#include "game/common/singletons.h"
#include "game/common/runtimeinstruction.h"
#include "game/vehicles/manager.h"
#include "tests/game/game_fixture.h"

namespace {

class SingletonsTest : public GameFixture {};

TEST_F(SingletonsTest, HandleFollowsItsScript) {
    EXPECT_EQ(game::runtimeinstruction::instance.get(), nullptr) << "before the panel starts";
    addHints();
    frames(1);
    auto& panel = get<game::runtimeinstruction>("/Hints");
    EXPECT_EQ(game::runtimeinstruction::instance.get(), &panel);
    EXPECT_EQ(game::runtimeinstruction::instance.component(), &panel);

    engine().destroy(at("/Hints"));
    frames(1);
    EXPECT_EQ(game::runtimeinstruction::instance.get(), nullptr) << "once the panel is gone";
}

TEST_F(SingletonsTest, HandleIsResetWithTheProcessState) {
    addController();
    ASSERT_NE(game::UIScript::instance.get(), nullptr);
    rc::resetProcessState();
    EXPECT_EQ(game::UIScript::instance.get(), nullptr);
}

TEST_F(SingletonsTest, EachClassReadsItsOwnHandle) {
    game::UIScript& ui = addController();
    EXPECT_EQ(&game::UIScript::instance, &game::singletonHandle<game::UIScript>);
    EXPECT_EQ(game::UIScript::instance.get(), &ui);
    EXPECT_EQ(game::Manager::instance.get(), nullptr) << "another class's handle stays empty";
}

TEST_F(SingletonsTest, VerdictAndHintsWithoutTheirScriptsDoNothing) {
    game::reportSuccess();
    game::showHint("nobody reads this", 2);
    frames(1);
    EXPECT_FALSE(succeeded());
}

TEST_F(SingletonsTest, VerdictAndHintsReachTheRunningLevel) {
    addController();
    addHints();
    frames(1);
    game::showHint("Park the truck", 2);
    EXPECT_EQ(hint(), "Park the truck");
    EXPECT_FALSE(succeeded());
    game::reportSuccess();
    EXPECT_TRUE(succeeded());
}

TEST_F(SingletonsTest, LevelIndexQueries) {
    struct Case {
        int level;
        std::initializer_list<int> among;
        bool expected;
    };
    const Case cases[] = {
        {0, {0}, true},
        {3, {1, 2, 3}, true},
        {4, {1, 2, 3}, false},
        {24, {}, false},
    };
    for (const Case& c : cases) {
        playLevel(c.level);
        EXPECT_EQ(game::currentLevel(), c.level);
        EXPECT_EQ(game::levelIs(c.among), c.expected) << "level " << c.level;
    }
}

}  // namespace
