#pragma once
// A minimap marker: the dot or icon an object shows on the minimap. Scripts disable it to take
// the object off the map (a collected rock, a crushed one).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rc {

class Engine;

class MinimapMarker : public Behaviour<MinimapMarker> {
public:
    static constexpr const char* kTypeName = "MinimapMarker";
    static void describe(TypeBuilder<MinimapMarker>& t) {
        t.field("color", &MinimapMarker::color)
            .field("icon", &MinimapMarker::icon)
            .field("size", &MinimapMarker::size);
    }

    /// Every marker the minimap shows now: active and enabled, in scene order.
    static void collectVisible(const Engine& engine, std::vector<MinimapMarker*>& out);

    Color color{1, 0, 0, 1};
    std::string icon = "dot";  ///< picture name the client draws
    float size = 8;            ///< pixels across on the minimap panel
};

}  // namespace rc
