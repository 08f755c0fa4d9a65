/*
 * Checks ad spots and their reward notifications by running an engine frame by frame. A test
 * subscribes handlers, requests a spot, lets time pass with seconds() and then looks at the
 * overlay and its counters. A reward goes out when a rewarded spot runs to its end, so most tests
 * turn on whether the time passed falls before or after that moment. The spots are configured
 * short, at one second or less, and the tests depend on those lengths.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/advertising.h"

namespace rc {
namespace {

// A scene script listening to the reward notification, as the mission-selection relay does.
class RewardListener : public Behaviour<RewardListener> {
public:
    static constexpr const char* kTypeName = "RewardListener";
    static void describe(TypeBuilder<RewardListener>&) {}
    // Passes the component as the owner of the subscription, which lets the system skip the
    // handler once the owner is destroyed. The handler captures this, so it must not run after
    // that.
    void listen(Advertising& ads) {
        token = ads.subscribeReward(*this, [this] { ++rewards; });
    }
    int rewards = 0;
    RewardToken token = 0;
};

class AdvertisingTest : public ::testing::Test {
public:  // the case tables reach into the fixture
    void SetUp() override { resetProcessState(); }
    // Runs frames of 0.1 s. The small margin absorbs rounding: nine steps of 0.1 add up to
    // slightly less than 0.9, so without it seconds(0.9) would run a tenth frame and reach the end
    // of a one-second spot.
    void seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.1) engine.frame(0.1);
    }

    // Declared before ads, whose initializer uses it.
    Engine engine;
    Advertising& ads =
        engine.addSystem<Advertising>(engine, AdvertisingConfig{.rewardedSeconds = 1,
                                                                .interstitialSeconds = 0.5f,
                                                                .interstitialSkipAfter = 0.2f});
};

TEST_F(AdvertisingTest, RewardedSpotWatchedToTheEndNotifiesEachLiveSubscriberOnce) {
    auto& a = engine.createObject("RewardsA").addComponent<RewardListener>();
    auto& b = engine.createObject("RewardsB").addComponent<RewardListener>();
    a.listen(ads);
    b.listen(ads);
    int plain = 0;
    ads.subscribeReward([&] { ++plain; });

    ASSERT_TRUE(ads.requestRewarded(1));
    EXPECT_TRUE(ads.overlay().visible());
    EXPECT_EQ(ads.overlay().kind, AdKind::Rewarded);
    EXPECT_EQ(ads.overlay().service, 1);
    EXPECT_TRUE(ads.overlay().skippable);
    seconds(0.5);
    EXPECT_NEAR(ads.overlay().secondsLeft, 0.5f, 1e-3f);
    EXPECT_EQ(a.rewards, 0);

    // 1.1 s in all, one frame more than the spot lasts, so rounding in the summed time does not
    // matter.
    seconds(0.6);
    EXPECT_FALSE(ads.overlay().visible());
    EXPECT_EQ(a.rewards, 1);
    EXPECT_EQ(b.rewards, 1);
    EXPECT_EQ(plain, 1);
    seconds(2);  // nothing more arrives
    EXPECT_EQ(a.rewards, 1);
    // Counts finished spots, not handlers called: three handlers ran for this one.
    EXPECT_EQ(ads.rewardsGiven(), 1);
}

TEST_F(AdvertisingTest, NoRewardForAnEarlyCloseOrAGoneSubscriber) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // fixture and the listener as arguments.
        void (*before)(AdvertisingTest&, RewardListener&);  // after subscribing
        bool closeEarly;
    };
    const Case cases[] = {
        {"closed early", [](AdvertisingTest&, RewardListener&) {}, true},
        {"unsubscribed",
         [](AdvertisingTest& t, RewardListener& l) {
             EXPECT_TRUE(t.ads.unsubscribeReward(l.token));
             EXPECT_FALSE(t.ads.unsubscribeReward(l.token));
         },
         false},
        {"owner destroyed this frame",
         [](AdvertisingTest& t, RewardListener& l) { t.engine.destroy(l.object()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& listener = engine.createObject(c.what).addComponent<RewardListener>();
        listener.listen(ads);
        // Taken while the listener is alive. In the last case its object is gone after the frames
        // below, and held then gives null where the plain reference would dangle.
        Ref<RewardListener> held = listener.refAs<RewardListener>();
        c.before(*this, listener);
        ASSERT_TRUE(ads.requestRewarded(0));
        if (c.closeEarly) {
            seconds(0.9);
            EXPECT_TRUE(ads.closeOverlay());
            EXPECT_FALSE(ads.overlay().visible());
        }
        seconds(1.5);
        if (RewardListener* l = held.get()) {
            EXPECT_EQ(l->rewards, 0);
            engine.destroy(l->object());  // out of the next case's way
        }
        engine.frame(0.1);
    }
    // The spot closed early does not count. The other two ran to the end and count, although
    // nobody was left to notify.
    EXPECT_EQ(ads.rewardsGiven(), 2);
    // Destroying an owner also ends its subscription: only one case unsubscribed by hand.
    EXPECT_EQ(ads.subscriberCount(), 0u);
}

TEST_F(AdvertisingTest, HandlersMayChangeTheSubscriptionsWhileBeingCalled) {
    int first = 0, second = 0, late = 0;
    // Captured by reference, because the first handler is created before the second has its token.
    RewardToken secondToken = 0;
    ads.subscribeReward([&] {
        ++first;
        ads.unsubscribeReward(secondToken);
        ads.subscribeReward([&] { ++late; });
        ads.requestRewarded(0);  // the overlay is already gone: a new spot starts
    });
    secondToken = ads.subscribeReward([&] { ++second; });

    ads.requestRewarded(0);
    // The first spot ends after about one second and its handler starts another, which is still
    // running when the checks are made. That is why first is 1 and the overlay is visible.
    seconds(1.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0) << "subscribed during the dispatch: waits for the next reward";
    EXPECT_TRUE(ads.overlay().visible());
}

TEST_F(AdvertisingTest, ListenerDestroyedByAnEarlierHandlerIsNotCalled) {
    auto& doomed = engine.createObject("RewardsPanel").addComponent<RewardListener>();
    // Fetched now, so that the handler can destroy the panel without going through the listener.
    Object& panel = doomed.object();
    int first = 0, second = 0;
    ads.subscribeReward([&] {
        ++first;
        engine.destroy(panel);  // a handler that closes the panel holding the next listener
    });
    ads.subscribeReward(doomed, [&] { ++second; });  // the panel is not freed before frame end

    ads.requestRewarded(1);
    seconds(1.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(AdvertisingTest, OneOverlayAtATimeAndBadServicesAreRefused) {
    EXPECT_FALSE(ads.requestRewarded(2));
    EXPECT_NE(ads.lastError().find("service 2"), std::string::npos);
    EXPECT_FALSE(ads.requestRewarded(-1));
    EXPECT_FALSE(ads.overlay().visible());

    ASSERT_TRUE(ads.requestInterstitial());
    // Service 0 is valid, so the refusal comes from the open interstitial, which stays as it was.
    EXPECT_FALSE(ads.requestRewarded(0));
    EXPECT_EQ(ads.overlay().kind, AdKind::Interstitial);
}

TEST_F(AdvertisingTest, InterstitialRunsInRealTimeAndClosesOnlyAfterItsDelay) {
    int rewards = 0;
    ads.subscribeReward([&] { ++rewards; });
    // With a time scale of 0 game time stands still, so the spot can only advance on the real
    // length of the frames.
    engine.time().setTimeScale(0);  // the failure dialog stops the game first

    EXPECT_FALSE(ads.showInterstitial()) << "nothing loaded";
    ASSERT_TRUE(ads.requestInterstitial());
    EXPECT_FALSE(ads.overlay().skippable);
    EXPECT_FALSE(ads.closeOverlay());
    // 0.3 s is past the 0.2 s delay before closing; the next 0.3 s pass the full length of 0.5 s.
    seconds(0.3);
    EXPECT_TRUE(ads.overlay().skippable);
    seconds(0.3);
    EXPECT_FALSE(ads.overlay().visible()) << "ended by itself";
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(ads.closeOverlay());
}

TEST_F(AdvertisingTest, BannerShowsAndHides) {
    EXPECT_FALSE(ads.bannerVisible());
    ads.showBanner();
    // Shown twice but hidden once: calls are not counted, and one hide is enough.
    ads.showBanner();
    EXPECT_TRUE(ads.bannerVisible());
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerVisible());
}

}  // namespace
}  // namespace rc
