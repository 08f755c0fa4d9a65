#pragma once
// Level7: the unloading spot of the rock-carrying dump truck mission. Like Level4 with five
// rock heaps and finer bands; its `instance` is how the patch triggers read the bed tilt in
// the rock level.

#include "game/common/singletons.h"
#include "game/missions/bed_tilt.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace game {

class Level7 : public rc::Behaviour<Level7> {
public:
    static constexpr const char* kTypeName = "Level7";
    static void describe(rc::TypeBuilder<Level7>& t);

    /// The most recently created Level7; null in a level without one.
    static inline SingletonHandle<Level7>& instance = singletonHandle<Level7>;

    rc::Ref<rc::Object> Rocks_GO;      ///< load object in the bed; children 0..4 are heaps
    rc::Ref<rc::Object> mudParticles;  ///< the pouring effect

    /// Tilt of the bed that carries Rocks_GO (degrees, [0, 360)).
    float bedTilt() const { return bedTiltOf(Rocks_GO); }
    /// The bed is tipped (tilt 20 or more).
    bool bedTipped() const { return bedTippedOf(Rocks_GO); }

    /// The heap of the load that a patch bar filled to `fill` hides, or -1 in no band.
    static int heapToHide(float fill);

    void awake() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
