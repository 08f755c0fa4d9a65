/*
 * Plays one advertising overlay at a time as a countdown and pays out rewards. Requests that are
 * accepted go through open(), which fills the overlay; update() then runs it down and clears it at
 * the end. Only a rewarded overlay that runs out there reaches reward(), which calls the live
 * subscribers.
 */
#include "platform/services/advertising.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace rc {

Advertising::Advertising(Engine& engine, AdvertisingConfig config)
    : engine_(engine), config_(config) {}

bool Advertising::showInterstitial() {
    // A refusal because of a visible overlay leaves the loaded flag set, so a
    // requestInterstitial() refused this way can still be followed by a successful
    // showInterstitial().
    if (!interstitialReady_ || overlay_.visible()) return false;
    interstitialReady_ = false;
    open(AdKind::Interstitial, -1, config_.interstitialSeconds);
    return true;
}

bool Advertising::requestInterstitial() {
    loadInterstitial();
    return showInterstitial();
}

bool Advertising::requestRewarded(int service) {
    if (service < 0 || service >= kServices) {
        lastError_ = "Advertising: rewarded request from service " + std::to_string(service) +
                     " ignored; the services are 0 and 1";
        log(LogLevel::Warning, "", lastError_);
        return false;
    }
    if (overlay_.visible()) return false;
    open(AdKind::Rewarded, service, config_.rewardedSeconds);
    return true;
}

void Advertising::open(AdKind kind, int service, float seconds) {
    overlay_.kind = kind;
    overlay_.service = service;
    overlay_.secondsLeft = std::max(0.0f, seconds);
    overlay_.skippable = kind == AdKind::Rewarded || config_.interstitialSkipAfter <= 0;
    shownFor_ = 0;
}

bool Advertising::closeOverlay() {
    if (!overlay_.visible() || !overlay_.skippable) return false;
    // Clearing the overlay here makes update() return early, so reward() is not reached.
    overlay_ = AdOverlay{};
    return true;
}

void Advertising::update(float) {
    if (!overlay_.visible()) return;
    const float dt = engine_.time().unscaledDeltaTime();
    shownFor_ += dt;
    overlay_.secondsLeft = std::max(0.0f, overlay_.secondsLeft - dt);
    // With a 3 second run, closing allowed after 1 and steps of 0.5, the second step makes it
    // skippable with 2 seconds left.
    if (overlay_.kind == AdKind::Interstitial && shownFor_ >= config_.interstitialSkipAfter)
        overlay_.skippable = true;
    if (overlay_.secondsLeft > 1e-4f) return;  // float steps never land on 0 exactly
    // Read before the reset, which sets kind back to None.
    const bool rewarded = overlay_.kind == AdKind::Rewarded;
    overlay_ = AdOverlay{};  // gone before the handlers run: they may request the next one
    if (rewarded) reward();
}

void Advertising::reward() {
    ++rewardsGiven_;
    std::erase_if(subscribers_, [this](const Subscriber& s) { return !alive(s); });
    std::vector<RewardToken> tokens;
    tokens.reserve(subscribers_.size());
    // Tokens are copied first, so a handler subscribed during the dispatch waits for the next
    // reward.
    for (const auto& s : subscribers_) tokens.push_back(s.token);
    for (RewardToken t : tokens) {
        // Look it up again: an earlier handler may have removed it or destroyed its owner.
        auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                               [t](const Subscriber& s) { return s.token == t; });
        if (it == subscribers_.end() || !alive(*it)) continue;
        auto handler = it->handler;  // the vector may grow while it runs
        handler();
    }
}

// An owner can be destroyed while something still holds a pointer to it, so both the lock and
// isDestroyed() are checked.
bool Advertising::alive(const Subscriber& s) const {
    if (!s.owned) return true;
    auto owner = s.owner.lock();
    return owner && !owner->isDestroyed();
}

RewardToken Advertising::subscribeReward(std::function<void()> handler) {
    const RewardToken t = nextToken_++;
    subscribers_.push_back({t, std::move(handler), false, {}});
    return t;
}

RewardToken Advertising::subscribeReward(Component& owner, std::function<void()> handler) {
    const RewardToken t = nextToken_++;
    // The owner must already be held by a shared_ptr; otherwise the weak pointer is empty and the
    // subscription counts as dead at once.
    subscribers_.push_back({t, std::move(handler), true, owner.weak_from_this()});
    return t;
}

bool Advertising::unsubscribeReward(RewardToken token) {
    const auto before = subscribers_.size();
    std::erase_if(subscribers_, [token](const Subscriber& s) { return s.token == token; });
    return subscribers_.size() != before;
}

size_t Advertising::subscriberCount() const {
    // Dead entries stay in the vector until the next reward, so its size could be too high.
    return static_cast<size_t>(std::count_if(subscribers_.begin(), subscribers_.end(),
                                             [this](const Subscriber& s) { return alive(s); }));
}

}  // namespace rc
