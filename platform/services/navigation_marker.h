#pragma once
// The navigation element of a target object: what the HUD's arrow and on-screen marker show
// for it. A vehicle's NavigationHud collects targets; this component only styles them and
// lets a script hide one (disable it) without forgetting it.
//
// A marker may name the vehicle it guides (`guides`, that vehicle's HUD): each time the
// marker is enabled on an active object — the spot of a mission's next stage coming into
// play — it adds its object to that HUD, so the arrow turns to it (see NavigationHud's
// rules: a target already listed keeps its place).

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/services/navigation_hud.h"

namespace rc {

class NavigationMarker : public Behaviour<NavigationMarker> {
public:
    static constexpr const char* kTypeName = "NavigationMarker";
    static void describe(TypeBuilder<NavigationMarker>& t) {
        t.field("icon", &NavigationMarker::icon)
            .field("color", &NavigationMarker::color)
            .field("showDistance", &NavigationMarker::showDistance)
            .field("guides", &NavigationMarker::guides)
            .optional();
    }

    std::string icon = "arrow";  ///< picture name the client draws; "arrow" is the plain pointer
    Color color{1.0f, 0.8f, 0.1f, 1.0f};
    bool showDistance = true;   ///< the client prints the metres to the target under the icon
    Ref<NavigationHud> guides;  ///< the HUD this target joins when enabled; may be empty

    void onEnable() override {
        if (NavigationHud* hud = guides.get()) hud->addTarget(object());
    }
};

}  // namespace rc
