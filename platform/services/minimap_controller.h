#pragma once
// The minimap panel's controller: which object the map is centred on and how much of the
// world it shows. The client draws the panel while this component is enabled; the game only
// switches it on.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace rc {

class Object;

class MinimapController : public Behaviour<MinimapController> {
public:
    static constexpr const char* kTypeName = "MinimapController";
    static void describe(TypeBuilder<MinimapController>& t) {
        t.field("follow", &MinimapController::follow)
            .optional()
            .field("worldRadius", &MinimapController::worldRadius)
            .field("rotateWithTarget", &MinimapController::rotateWithTarget);
    }

    /// Where a world point falls on the panel: (0, 0) is the centre, ±1 the edges, +y up
    /// (the followed object's forward when rotateWithTarget). Nothing when the point lies
    /// outside the radius, or when the radius is not positive.
    std::optional<Vec2> toPanel(Vec3 world) const;
    /// The same, clamped onto the rim for points beyond the radius (markers pinned to the
    /// edge); nothing only when the radius is not positive.
    std::optional<Vec2> toPanelClamped(Vec3 world) const;

    Ref<Object> follow;            ///< the map's centre; the world origin when empty
    float worldRadius = 60;        ///< metres from the centre to the panel's edge
    bool rotateWithTarget = true;  ///< turn the map so the followed object points up

private:
    Vec2 project(Vec3 world) const;
};

}  // namespace rc
