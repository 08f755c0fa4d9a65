#include "game/menu/reward_manager.h"

#include "game/menu/mission_selection.h"
#include "game/state/general.h"
#include "game/state/saved_progress.h"
#include "platform/store/settings_store.h"
#include "platform/ui/scene_event.h"

namespace game {

void RewardManager::describe(rc::TypeBuilder<RewardManager>& t) {
    t.field("_ID", &RewardManager::_ID)
        .method("OnEndRewardedAds", &RewardManager::OnEndRewardedAds);
}

void RewardManager::awake() {
    Instance = refAs<RewardManager>();
}

void RewardManager::OnEndRewardedAds() {
    const int k = _ID;
    if (k < 0 || k >= General::kLastLevel) return;
    if (auto* store = engine().findSystem<rc::SettingsStore>())
        saved::recordRewardedUnlock(*store, k + 1);
    MissionSelection* selection = MissionSelection::Instance.get();
    if (!selection) return;
    if (rc::Object* offer = MissionSelection::entry(selection->RewardBtn, k))
        offer->setActive(false);
    if (rc::Object* next = MissionSelection::entry(selection->RewardBtn, k + 1))
        next->setActive(true);
    selection->enableMissionButton(k + 1);
    if (rc::Object* lock = MissionSelection::entry(selection->levellock, k)) lock->setActive(false);
}

void IdSetter::describe(rc::TypeBuilder<IdSetter>& t) {
    t.field("ID", &IdSetter::ID).method("GetId", &IdSetter::GetId);
}

void IdSetter::GetId() {
    if (RewardManager* manager = RewardManager::Instance.get()) manager->_ID = ID;
}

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
    invoke("UserEnared", 1.0f);
}

void RewaredAdsEvents::UserEnared() {
    // The delayed call also comes due while the relay is switched off; it must not listen
    // then, and it listens only once however often it was switched on.
    if (!isActiveAndEnabled() || token_ != 0) return;
    if (auto* ads = engine().findSystem<rc::Advertising>())
        token_ = ads->subscribeReward(*this, [this] { OnRewardedAdsDisplayed(); });
}

void RewaredAdsEvents::onDisable() {
    cancelInvoke("UserEnared");
    if (token_ == 0) return;
    if (auto* ads = engine().findSystem<rc::Advertising>()) ads->unsubscribeReward(token_);
    token_ = 0;
}

void RewaredAdsEvents::OnRewardedAdsDisplayed() {
    if (rc::SceneEvent* event = onRewardedAdsDisplayed.get(); event && event->hasListeners())
        event->invoke();
}

void eventovelt::describe(rc::TypeBuilder<eventovelt>& t) {
    t.field("onRewardedAdsDisplayed", &eventovelt::onRewardedAdsDisplayed)
        .method("OnRewardedAdsDisplayed", &eventovelt::OnRewardedAdsDisplayed);
}

void eventovelt::OnRewardedAdsDisplayed() {
    if (rc::SceneEvent* event = onRewardedAdsDisplayed.get(); event && event->hasListeners())
        event->invoke();
}

}  // namespace game
