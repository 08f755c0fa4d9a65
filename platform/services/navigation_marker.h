#pragma once
// The navigation element of a target object: what the HUD's arrow and on-screen marker show
// for it. A vehicle's NavigationHud collects targets; this component only styles them and
// lets a script hide one (disable it) without forgetting it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rc {

class NavigationMarker : public Behaviour<NavigationMarker> {
  public:
    static constexpr const char* kTypeName = "NavigationMarker";
    static void describe(TypeBuilder<NavigationMarker>& t) {
        t.field("icon", &NavigationMarker::icon)
            .field("color", &NavigationMarker::color)
            .field("showDistance", &NavigationMarker::showDistance);
    }

    std::string icon = "arrow";  ///< picture name the client draws; "arrow" is the plain pointer
    Color color{1.0f, 0.8f, 0.1f, 1.0f};
    bool showDistance = true;  ///< the client prints the metres to the target under the icon
};

}  // namespace rc
