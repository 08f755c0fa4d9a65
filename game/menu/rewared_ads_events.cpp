/*
 * Passes requests for rewarded spots to the advertising system and relays its reward notification
 * to the scene event. Enabling schedules the subscription, UserEnared makes it and keeps the
 * token, and disabling uses that token to undo it. Both services share this one subscription, and
 * token_ alone tells whether it exists.
 */
#include "game/menu/rewared_ads_events.h"

#include "platform/core/engine.h"
#include "platform/ui/scene_event.h"

namespace game {

void RewaredAdsEvents::describe(rc::TypeBuilder<RewaredAdsEvents>& t) {
    t.field("onRewardedAdsDisplayed", &RewaredAdsEvents::onRewardedAdsDisplayed)
        .method("RequestRewardedFirst", &RewaredAdsEvents::RequestRewardedFirst)
        .method("RequestRewardedSecond", &RewaredAdsEvents::RequestRewardedSecond)
        .method("OnRewardedAdsDisplayed", &RewaredAdsEvents::OnRewardedAdsDisplayed)
        .method("UserEnared", &RewaredAdsEvents::UserEnared);
}

void RewaredAdsEvents::RequestRewardedFirst() {
    if (auto* ads = engine().findSystem<rc::Advertising>()) ads->requestRewarded(0);
}

void RewaredAdsEvents::RequestRewardedSecond() {
    if (auto* ads = engine().findSystem<rc::Advertising>()) ads->requestRewarded(1);
}

void RewaredAdsEvents::onEnable() {
    // The text has to match the method name registered in describe, because the delayed call is
    // made by name.
    invoke("UserEnared", 1.0f);
}

void RewaredAdsEvents::UserEnared() {
    // The delayed call also comes due while the relay is switched off; it must not listen
    // then, and it listens only once however often it was switched on.
    if (!isActiveAndEnabled() || token_ != 0) return;
    // Without an advertising system token_ stays 0, so the next enabling tries again.
    if (auto* ads = engine().findSystem<rc::Advertising>())
        token_ = ads->subscribeReward(*this, [this] { OnRewardedAdsDisplayed(); });
}

void RewaredAdsEvents::onDisable() {
    // Switching off after 0.5 s drops the pending start, and switching on again waits the full
    // second anew.
    cancelInvoke("UserEnared");
    if (token_ == 0) return;
    if (auto* ads = engine().findSystem<rc::Advertising>()) ads->unsubscribeReward(token_);
    // Cleared even when the advertising system is gone; a leftover token would make UserEnared
    // return early from then on.
    token_ = 0;
}

void RewaredAdsEvents::OnRewardedAdsDisplayed() {
    if (rc::SceneEvent* event = onRewardedAdsDisplayed.get(); event && event->hasListeners())
        event->invoke();
}

}  // namespace game
