#pragma once
// A plain relay of a reward notification: fires its scene event when told, for any scene
// trigger that wants the same wiring as the rewarded unlock.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class SceneEvent;
}

namespace game {

class eventovelt : public rc::Behaviour<eventovelt> {
public:
    static constexpr const char* kTypeName = "eventovelt";
    static void describe(rc::TypeBuilder<eventovelt>& t);

    rc::Ref<rc::SceneEvent> onRewardedAdsDisplayed;

    /// Fires `onRewardedAdsDisplayed` if anything listens.
    void OnRewardedAdsDisplayed();
};

}  // namespace game
