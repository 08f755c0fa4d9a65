#pragma once
// Unlocking a mission by watching a rewarded advertisement.
//
// An offer button runs IdSetter.GetId (which offer) and one of RewaredAdsEvents' requests
// (which advertising service). When the spot has been watched to its end the advertising
// glue notifies RewaredAdsEvents, which fires its scene event; the scene wires that event
// to RewardManager.OnEndRewardedAds, which saves the unlock and opens the mission at once.
// eventovelt is a plain relay of the same kind for any scene trigger.

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/services/advertising.h"

namespace rc {
class SceneEvent;
}

namespace game {

class RewardManager : public rc::Behaviour<RewardManager> {
public:
    static constexpr const char* kTypeName = "RewardManager";
    static void describe(rc::TypeBuilder<RewardManager>& t);

    static inline SingletonHandle<RewardManager>& Instance = singletonHandle<RewardManager>;

    int _ID = 0;  ///< the offer pressed last: offer k unlocks level index k + 1

    /// The reward arrived: offers 0..23 unlock their mission; any other id does nothing.
    void OnEndRewardedAds();

    void awake() override;
};

class IdSetter : public rc::Behaviour<IdSetter> {
public:
    static constexpr const char* kTypeName = "IdSetter";
    static void describe(rc::TypeBuilder<IdSetter>& t);

    int ID = 0;  ///< this offer button's index

    void GetId();
};

class RewaredAdsEvents : public rc::Behaviour<RewaredAdsEvents> {
public:
    static constexpr const char* kTypeName = "RewaredAdsEvents";
    static void describe(rc::TypeBuilder<RewaredAdsEvents>& t);

    rc::Ref<rc::SceneEvent> onRewardedAdsDisplayed;  ///< fired when a reward arrives

    /// Rewarded spot requests, one per advertising service.
    void RequestRewardedFirst();
    void RequestRewardedSecond();
    /// The glue's reward notification.
    void OnRewardedAdsDisplayed();
    // Delayed call by name: joins the reward notification.
    void UserEnared();

    void onEnable() override;
    void onDisable() override;

private:
    rc::RewardToken token_ = 0;  // 0 while not subscribed
};

class eventovelt : public rc::Behaviour<eventovelt> {
public:
    static constexpr const char* kTypeName = "eventovelt";
    static void describe(rc::TypeBuilder<eventovelt>& t);

    rc::Ref<rc::SceneEvent> onRewardedAdsDisplayed;

    void OnRewardedAdsDisplayed();
};

}  // namespace game
