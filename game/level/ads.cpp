/*
 * Requests one interstitial at start and does nothing without an advertising system.
 */
#include "game/level/ads.h"

#include "platform/core/engine.h"
#include "platform/services/advertising.h"

namespace game {

void ads::start() {
    if (auto* glue = engine().findSystem<rc::Advertising>()) glue->requestInterstitial();
}

}  // namespace game
