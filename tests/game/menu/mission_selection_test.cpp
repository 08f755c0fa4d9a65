// The mission list and the rewarded unlock: what a scenario cannot see (no event sent,
// the ids a reward ignores, damaged saves).

#include "game/menu/mission_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "game/menu/reward_manager.h"
#include "game/menu/rewared_ads_events.h"
#include "game/state/general.h"
#include "game/state/saved_progress.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/scene_event.h"
#include "tests/game/game_fixture.h"

namespace {

using game::General;
using game::MissionSelection;
using game::RewardManager;

// 25 mission buttons (highlight, label, lock), 25 offers and the locks of missions 1..24.
std::string listScene() {
    // Buttons and offers share an index, but the locks are shifted by one: entry 0 is the lock of
    // B1 and entry 23 that of B24, as mission 0 has no entry. The comma left at the end of each
    // list is allowed in a YAML flow sequence.
    std::string buttons, offers, locks;
    for (int k = 0; k < 25; ++k) {
        buttons += "\"/List/B" + std::to_string(k) + "\", ";
        offers += "\"/Offers/R" + std::to_string(k) + "\", ";
        if (k < 24) locks += "\"/List/B" + std::to_string(k + 1) + "/Lock\", ";
    }
    return R"(
objects:
  - name: MainMenu
    active: false
  - name: Loading
    active: false
    children:
      - {name: Bar, components: [{type: Image}]}
  - name: Rest
    position: [-50, 0, 0]
  - name: Rewards
    components: [{type: RewardManager}]
  - name: List
    children:
      - name: "B{i}"
        repeat: {count: 25, spacing: [10, 0, 0]}
        components: [{type: Button, enabled: false}]
        children:
          - {name: Highlight, active: false}
          - {name: Label}
          - {name: Lock}
  - name: Offers
    children:
      - {name: "R{i}", active: false, repeat: {count: 25}}
  - name: Panel
    components:
      - {type: Text}
      - type: MissionSelection
        MainMenuPanel: /MainMenu
        loadingUI: /Loading
        loadingBar: /Loading/Bar
        TotalEarning: .
        restposition: /Rest
        content: /List
        Buttons: [)" +
           buttons + R"(]
        RewardBtn: [)" +
           offers + R"(]
        levellock: [)" +
           locks + R"(]
)";
}

// Opens the mission list on a given saved progress and reads back what the player would see.
// Missions, buttons and offers are counted from 0, and offer k unlocks mission k + 1.
class MissionSelectionTest : public GameFixture {
protected:
    void open(int unlocked) {
        // Both values must be stored before the scene loads, because the list takes its
        // preselected mission from the save when it opens.
        store().setInt(game::saved::kFirstTime, 1);
        store().setInt(game::saved::kUnlockedLevels, unlocked);
        load(listScene());
        frames(1);
    }
    MissionSelection& list() { return get<MissionSelection>("/Panel"); }
    bool pressable(int k) { return get<rc::Button>("/List/B" + std::to_string(k)).enabled(); }
    bool offerShown(int k) { return at("/Offers/R" + std::to_string(k)).activeSelf(); }
    size_t events() { return engine().system<rc::Analytics>().events().size(); }
};

TEST_F(MissionSelectionTest, OpeningMovesTheListHomeAndPreselectsTheHighestMission) {
    open(4);
    // The list starts at 0 and takes the x of the rest position, -50.
    EXPECT_EQ(at("/List").transform().position().x, -50.0f);
    EXPECT_EQ(General::CurrentLevel.get(), 4);
    EXPECT_TRUE(at("/List/B4/Highlight").activeSelf());
    EXPECT_TRUE(pressable(4));
    EXPECT_FALSE(pressable(5));
    // Offer 4 is the one for mission 5, the first that is still locked.
    EXPECT_TRUE(offerShown(4));
    EXPECT_FALSE(offerShown(0));  // the list never shows the first offer itself
}

// Every offer starts shown here: the open missions' offers go, the next one's stays.
TEST_F(MissionSelectionTest, AnOpenMissionOffersNoAdvertisementToUnlockIt) {
    open(4);
    // Switching the offers on after the list has opened means that the next frame has to take the
    // unneeded ones away again. With progress 4, offers 0 to 3 belong to missions 1 to 4 and go;
    // offer 4 and those after it stay.
    for (int k = 0; k < 25; ++k) at("/Offers/R" + std::to_string(k)).setActive(true);
    frames(1);
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(offerShown(k), k >= 4) << "the offer of mission index " << k + 1;
}

TEST_F(MissionSelectionTest, PlaySendsNoEventAndChoosingOneSendsItsIndex) {
    open(2);
    // Play starts the preselected mission 2, so there is no choice to report.
    list().Play();
    EXPECT_EQ(events(), 0u);
    EXPECT_TRUE(at("/Loading").activeSelf());
    EXPECT_FALSE(list().enabled());
    EXPECT_EQ(General::CurrentLevel.get(), 2);

    // Clearing the scene leaves the analytics record in place. The single event counted below must
    // therefore come from the choice, as Play added none.
    engine().clearScene();
    open(2);
    list().LevelSelected(1);
    ASSERT_EQ(events(), 1u);
    const auto& e = engine().system<rc::Analytics>().events().back();
    EXPECT_EQ(e.name, "Level Selection");
    EXPECT_EQ(e.param("Level Select by User"), 1);
    EXPECT_EQ(General::CurrentLevel.get(), 1);
}

TEST_F(MissionSelectionTest, AChoiceOutsideTheCampaignIsIgnored) {
    // The last mission is 24, so 25 is the first index past the end and -1 the first before the
    // start.
    for (int bad : {-1, 25, 1000}) {
        open(3);
        list().LevelSelected(bad);
        EXPECT_EQ(General::CurrentLevel.get(), 3) << bad;
        EXPECT_EQ(events(), 0u) << bad;
        EXPECT_FALSE(at("/Loading").activeSelf()) << bad;
        engine().clearScene();
    }
}

TEST_F(MissionSelectionTest, ADamagedSaveNeverPreselectsAMissionOutsideTheList) {
    struct Case {
        int stored;
        int current;
        int savedAfter;
    };
    // A negative save selects mission 0 and is left as stored. Values past the end are brought
    // down to 24 both in the selection and in the save, so 40 becomes 24.
    for (Case c : {Case{-3, 0, -3}, Case{25, 24, 24}, Case{40, 24, 24}}) {
        open(c.stored);
        EXPECT_EQ(General::CurrentLevel.get(), c.current) << c.stored;
        EXPECT_EQ(store().getInt(game::saved::kUnlockedLevels), c.savedAfter) << c.stored;
        EXPECT_TRUE(at("/List/B" + std::to_string(c.current) + "/Highlight").activeSelf())
            << c.stored;
        engine().clearScene();
    }
}

// Offer k writes the key and opens the button of mission k + 1: id 10 stores "button11" and makes
// B11 pressable. Id 23 opens the last mission, so 24 and above have nothing to unlock, and neither
// does -1.
TEST_F(MissionSelectionTest, ARewardOpensTheNextMissionOnlyForOffersZeroToTwentyThree) {
    struct Case {
        int id;
        const char* key;  // the key written, or nullptr
        int opened;       // the mission made pressable, or -1
    };
    const Case cases[] = {
        {0, "button1", 1}, {10, "button11", 11}, {23, "button24", 24},
        {24, nullptr, -1}, {25, nullptr, -1},    {-1, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        store().deleteAll();  // no unlock left over from the case before
        open(0);
        get<RewardManager>("/Rewards")._ID = c.id;
        get<RewardManager>("/Rewards").OnEndRewardedAds();
        // Looks through the whole range of keys, so a write that is one off is caught as well as a
        // missing one.
        for (int n = 0; n <= 25; ++n) {
            const std::string key = game::saved::rewardKey(n);
            EXPECT_EQ(store().hasKey(key), c.key && key == c.key) << key;
        }
        // Starts at 1 because mission 0 is open without a reward. No frame has run since the
        // reward, so the list must change at once.
        for (int k = 1; k < 25; ++k) EXPECT_EQ(pressable(k), k == c.opened) << k;
        if (c.opened > 0) {
            // The offer that was used goes and the following one appears: id 10 hides R10 and
            // shows R11.
            EXPECT_FALSE(offerShown(c.opened - 1));
            EXPECT_TRUE(c.opened == 24 ? offerShown(24) : offerShown(c.opened));
            EXPECT_FALSE(at("/List/B" + std::to_string(c.opened) + "/Lock").activeSelf());
        }
        engine().clearScene();
    }
}

TEST_F(MissionSelectionTest, ARewardWithTheListClosedIsStillSaved) {
    // There is no mission list in this scene, so the reward can reach the store alone. The id 4
    // from the scene gives the key "button5".
    load(R"(
objects:
  - name: Rewards
    components: [{type: RewardManager, _ID: 4}]
)");
    frames(1);
    get<RewardManager>("/Rewards").OnEndRewardedAds();
    EXPECT_EQ(store().getInt("button5"), 1);
}

// The relay hears the advertising glue only from one second after it is switched on, and
// only while it is on; each reward fires its scene event once.
class RewardRelayTest : public GameFixture {
protected:
    void SetUp() override {
        load(R"(
objects:
  - name: Relay
    components:
      - {type: RewaredAdsEvents, onRewardedAdsDisplayed: .}
      - {type: SceneEvent}
)");
        // The scene event sits on the relay's own object, so counting its firings counts the
        // rewards passed on.
        get<rc::SceneEvent>("/Relay").subscribe([this] { ++heard; });
    }
    // A rewarded spot from the first service, watched to its end.
    void watch() {
        auto& ads = engine().system<rc::Advertising>();
        // The request is called on the component itself, which lets the tests play a spot even
        // while the relay's object is switched off.
        get<game::RewaredAdsEvents>("/Relay").RequestRewardedFirst();
        ASSERT_TRUE(ads.overlay().visible());
        // The extra 0.1 s carries the clock past the end of the spot, so the overlay has closed by
        // itself.
        advance(ads.config().rewardedSeconds + 0.1);
        ASSERT_FALSE(ads.overlay().visible());
    }
    int heard = 0;
};

TEST_F(RewardRelayTest, ListensFromOneSecondAfterItIsSwitchedOn) {
    auto& ads = engine().system<rc::Advertising>();
    // The two steps end at 0.9 s and 1.1 s, just before and just after listening begins.
    advance(0.9);
    EXPECT_EQ(ads.subscriberCount(), 0u);
    advance(0.2);
    EXPECT_EQ(ads.subscriberCount(), 1u);
    watch();
    EXPECT_EQ(heard, 1);
}

TEST_F(RewardRelayTest, SwitchedOffItHearsNothingAndSwitchingTwiceListensOnce) {
    auto& ads = engine().system<rc::Advertising>();
    rc::Object& relay = at("/Relay");
    // Off before the second is up: the pending start of listening must not land.
    advance(0.5);
    relay.setActive(false);
    advance(2);
    EXPECT_EQ(ads.subscriberCount(), 0u);
    // The spot still plays to its end; its reward simply finds no listener.
    watch();
    EXPECT_EQ(heard, 0);

    relay.setActive(true);
    advance(0.3);
    // Restarting at 0.3 s must drop the first pending start. If it survived, both starts would
    // fall within the next 1.5 s and the count would be 2, with the reward heard twice.
    relay.setActive(false);
    relay.setActive(true);
    advance(1.5);
    EXPECT_EQ(ads.subscriberCount(), 1u);
    watch();
    EXPECT_EQ(heard, 1);

    relay.setActive(false);
    // Switching off also ends listening that had already begun, so the count stays at 1.
    watch();
    EXPECT_EQ(heard, 1);
}

TEST_F(RewardRelayTest, AClosedSpotGivesNothing) {
    // The relay must already be listening, or the silence below would prove nothing.
    advance(1.1);
    auto& ads = engine().system<rc::Advertising>();
    get<game::RewaredAdsEvents>("/Relay").RequestRewardedSecond();
    advance(1);
    ASSERT_TRUE(ads.closeOverlay());
    // The long wait would bring out a reward that came late, after the spot was closed early.
    advance(10);
    EXPECT_EQ(heard, 0);
}

}  // namespace
