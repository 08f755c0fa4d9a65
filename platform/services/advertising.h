#pragma once
// The advertising glue, with a local stand-in for the two advertising services: no network,
// no identifiers. What the game asks of it: show the top banner, show an interstitial, show
// a rewarded spot from service 0 or 1, and a reward notification raised once each time a
// rewarded spot has been watched to its end.
//
// The stand-in shows a "sponsor" overlay that the client draws from overlay(): what kind,
// seconds left, whether it can be closed. It counts real seconds, since the game often asks
// for one while its time scale is 0 (a failure dialog).
//
// Rules:
//  - One overlay at a time; a request while one is showing is ignored (returns false). No
//    caller waits for a request or reads its result.
//  - A rewarded spot can be closed at any time; closing it before the end gives nothing. When
//    it runs out the overlay goes and every live subscriber is called once, in the order
//    they subscribed.
//  - An interstitial can be closed once interstitialSkipAfter seconds have passed and ends
//    by itself after interstitialSeconds; it never rewards.
//  - Subscriptions are tokens. A subscription tied to a component ends by itself when the
//    component is destroyed; handlers may subscribe or unsubscribe while being called (a
//    handler removed during the dispatch is not called).
//  - A service number other than 0 or 1 is reported (stderr, lastError()) and ignored.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace rc {

class Component;

struct AdvertisingConfig {
    float rewardedSeconds = 5;        ///< real seconds a rewarded spot runs
    float interstitialSeconds = 3;    ///< real seconds an interstitial runs
    float interstitialSkipAfter = 1;  ///< real seconds before an interstitial can be closed
};

enum class AdKind { None, Interstitial, Rewarded };

/// What the client draws over the game.
struct AdOverlay {
    AdKind kind = AdKind::None;
    int service = -1;        ///< the service a rewarded spot came from; −1 otherwise
    float secondsLeft = 0;   ///< real seconds until it ends by itself
    bool skippable = false;  ///< the close button works now
    bool visible() const { return kind != AdKind::None; }
};

/// Identifies a reward subscription; 0 is never handed out.
using RewardToken = uint64_t;

class Advertising : public EngineSystem {
public:
    static constexpr int kServices = 2;

    explicit Advertising(Engine& engine, AdvertisingConfig config = {});

    // Banner.
    void showBanner() { bannerVisible_ = true; }  ///< the top banner request
    void hideBanner() { bannerVisible_ = false; }
    bool bannerVisible() const { return bannerVisible_; }

    // Interstitial. The stand-in loads at once.
    void loadInterstitial() { interstitialReady_ = true; }
    bool interstitialReady() const { return interstitialReady_; }
    /// Shows a loaded interstitial; false if none was loaded or an overlay is showing.
    bool showInterstitial();
    /// What the game calls: load, then show as soon as loaded.
    bool requestInterstitial();

    // Rewarded.
    /// Shows a rewarded spot from service 0 or 1; false if refused.
    bool requestRewarded(int service);
    /// The player's close button; false (and nothing changes) when nothing can be closed.
    bool closeOverlay();
    const AdOverlay& overlay() const { return overlay_; }

    // Reward notification.
    RewardToken subscribeReward(std::function<void()> handler);
    /// A subscription that ends with `owner`.
    RewardToken subscribeReward(Component& owner, std::function<void()> handler);
    /// False if the token was not subscribed (already removed, or never handed out).
    bool unsubscribeReward(RewardToken token);
    /// Subscriptions whose owner, if any, still exists.
    size_t subscriberCount() const;
    /// Rewarded spots watched to the end since start.
    int rewardsGiven() const { return rewardsGiven_; }

    const AdvertisingConfig& config() const { return config_; }
    void setConfig(const AdvertisingConfig& config) { config_ = config; }
    const std::string& lastError() const { return lastError_; }

    // EngineSystem: the overlay counts down in real seconds.
    void update(float dt) override;

private:
    struct Subscriber {
        RewardToken token;
        std::function<void()> handler;
        bool owned;
        std::weak_ptr<Component> owner;
    };
    bool alive(const Subscriber& s) const;
    void open(AdKind kind, int service, float seconds);
    void reward();

    Engine& engine_;
    AdvertisingConfig config_;
    AdOverlay overlay_;
    float shownFor_ = 0;
    bool bannerVisible_ = false;
    bool interstitialReady_ = false;
    std::vector<Subscriber> subscribers_;
    RewardToken nextToken_ = 1;
    int rewardsGiven_ = 0;
    std::string lastError_;
};

}  // namespace rc
