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
#include "platform/core/ref.h"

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

}  // namespace game
