// The map is the world's x–z plane seen from above: +x right, +z up when the map does not
// rotate. Rotating with the target turns it by the target's heading (its forward vector
// projected on the plane), so a vehicle driving "north-east" still points up.
#include "platform/services/minimap_controller.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/minimap_marker.h"

namespace rc {

namespace {
void collect(Object& o, std::vector<MinimapMarker*>& out) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    for (auto* m : o.getComponents<MinimapMarker>())
        if (m->isActiveAndEnabled()) out.push_back(m);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}
}  // namespace

void MinimapMarker::collectVisible(const Engine& engine, std::vector<MinimapMarker*>& out) {
    out.clear();
    for (const auto& root : engine.roots()) collect(*root, out);
}

Vec2 MinimapController::project(Vec3 world) const {
    Vec3 centre{0, 0, 0};
    Vec2 up{0, 1};  // the map's up direction in world x–z
    if (Object* f = follow.get()) {
        centre = f->transform().position();
        if (rotateWithTarget) {
            const Vec3 fwd = f->transform().forward();
            const Vec2 flat{fwd.x, fwd.z};
            const float len = std::sqrt(flat.x * flat.x + flat.y * flat.y);
            if (len > 1e-6f) up = flat / len;  // looking straight down keeps the last up
        }
    }
    const Vec2 d{world.x - centre.x, world.z - centre.z};
    const Vec2 right{up.y, -up.x};  // up turned a quarter clockwise, seen from above
    return Vec2{d.x * right.x + d.y * right.y, d.x * up.x + d.y * up.y} / worldRadius;
}

std::optional<Vec2> MinimapController::toPanel(Vec3 world) const {
    if (!(worldRadius > 0)) return std::nullopt;
    const Vec2 p = project(world);
    if (p.x * p.x + p.y * p.y > 1.0f) return std::nullopt;
    return p;
}

std::optional<Vec2> MinimapController::toPanelClamped(Vec3 world) const {
    if (!(worldRadius > 0)) return std::nullopt;
    Vec2 p = project(world);
    const float len = std::sqrt(p.x * p.x + p.y * p.y);
    if (len > 1.0f) p /= len;
    return p;
}

}  // namespace rc
