/*
 * Searches the object trees depth first, parents before children and roots in the engine's order,
 * so the first enabled camera met wins.
 */
#include "platform/physics/vehicle_camera.h"

#include "platform/core/engine.h"

namespace rc {

namespace {

Object* findFollowed(const Object& o) {
    // An inactive object rules out its whole subtree.
    if (!o.activeInHierarchy()) return nullptr;
    if (auto* vc = o.getComponent<VehicleCamera>(); vc && vc->following())
        return const_cast<Object*>(&o);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* f = findFollowed(*o.child(i))) return f;
    return nullptr;
}

}  // namespace

Object* followedVehicle(const Engine& engine) {
    for (const auto& root : engine.roots())
        if (Object* f = findFollowed(*root)) return f;
    return nullptr;
}

}  // namespace rc
