/*
 * Sends custom events through the analytics system and checks where they end up: in memory in the
 * order sent, and also in a settings store once the engine has one. An event with no name, or with
 * a nameless parameter, is refused whole and explained through lastError(). The fixture adds no
 * store, so a test that needs one adds it itself and thereby decides which events come before it.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/analytics.h"
#include "platform/store/settings_store.h"

namespace rc {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    Engine engine;
    // Must stay below engine, because the initialiser calls addSystem on it.
    Analytics& analytics = engine.addSystem<Analytics>(engine);
};

TEST_F(AnalyticsTest, EventsAreKeptWithTheirParametersInOrder) {
    EXPECT_TRUE(analytics.customEvent("Level Selection", {{"Level Select by User", 5}}));
    EXPECT_TRUE(analytics.customEvent("Level Complete", {{"Level Complete by User", 5}}));
    EXPECT_TRUE(analytics.customEvent("Level Selection", {{"Level Select by User", 6}}));
    EXPECT_TRUE(analytics.customEvent("Menu Opened"));

    ASSERT_EQ(analytics.events().size(), 4u);
    EXPECT_EQ(analytics.events()[1].name, "Level Complete");
    EXPECT_EQ(analytics.events()[1].param("Level Complete by User"), 5);
    // A parameter the event does not carry reads as nullopt, so it cannot be mistaken for a real
    // value of 0.
    EXPECT_EQ(analytics.events()[1].param("Level Select by User"), std::nullopt);

    const AnalyticsEvent* last = analytics.findLast("Level Selection");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->param("Level Select by User"), 6);
    // Matching on a value passes over the newer selection with 6 and reaches the older one with 5.
    // The result points into events() itself, hence the comparison by address.
    EXPECT_EQ(analytics.findLast("Level Selection", "Level Select by User", 5),
              &analytics.events()[0]);
    EXPECT_EQ(analytics.findLast("Level Selection", "Level Select by User", 7), nullptr);
    EXPECT_EQ(analytics.findLast("Level Failed"), nullptr);
}

TEST_F(AnalyticsTest, EventsReachTheStoreWhenThereIsOne) {
    analytics.customEvent("Before Store", {{"n", 1}});  // memory only: no store yet
    auto& store = engine.addSystem<SettingsStore>();
    analytics.customEvent("Level Failed", {{"Level Failed by User", 12}, {"attempt", 3}});

    // One stored event against two in memory: the event sent before the store arrived is not
    // handed over afterwards.
    const auto stored = store.events();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "Level Failed");
    EXPECT_EQ(stored[0].params, (EventParams{{"Level Failed by User", 12}, {"attempt", 3}}));
    EXPECT_EQ(analytics.events().size(), 2u);
}

TEST_F(AnalyticsTest, NamelessEventsAndParametersAreRefused) {
    auto& store = engine.addSystem<SettingsStore>();
    struct Case {
        const char* what;
        std::string name;
        EventParams params;
        const char* mentions;
    };
    // In the second case the bad parameter is at index 1 behind a good one, so the message counts
    // from zero and one good parameter does not save the event.
    const Case cases[] = {
        {"no name", "", {{"x", 1}}, "without a name"},
        {"nameless parameter", "Level Complete", {{"ok", 1}, {"", 2}}, "parameter 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(analytics.customEvent(c.name, c.params));
        EXPECT_NE(analytics.lastError().find(c.mentions), std::string::npos)
            << analytics.lastError();
    }
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_TRUE(store.events().empty());
}

}  // namespace
}  // namespace rc
