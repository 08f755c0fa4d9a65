/*
 * Passes a call on to the scene event wired in its field, and does nothing when that is unset or
 * has no listeners.
 */
#include "game/menu/eventovelt.h"

#include "platform/ui/scene_event.h"

namespace game {

void eventovelt::describe(rc::TypeBuilder<eventovelt>& t) {
    t.field("onRewardedAdsDisplayed", &eventovelt::onRewardedAdsDisplayed)
        .method("OnRewardedAdsDisplayed", &eventovelt::OnRewardedAdsDisplayed);
}

void eventovelt::OnRewardedAdsDisplayed() {
    if (rc::SceneEvent* event = onRewardedAdsDisplayed.get(); event && event->hasListeners())
        event->invoke();
}

}  // namespace game
