#pragma once
// The advertising half of a rewarded unlock: requests a rewarded spot from one of two
// advertising services and, while enabled, listens for the reward and fires its scene
// event when it arrives.
//
// It starts listening 1 s after it is enabled (the delayed call "UserEnared") and only
// once however often it is switched on; switching it off stops the listening and the
// pending start.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/advertising.h"

namespace rc {
class SceneEvent;
}

namespace game {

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

}  // namespace game
