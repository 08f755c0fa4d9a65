#pragma once
// Level4: the unloading spot of the mud-carrying dump truck missions. It watches the truck's
// rear trigger (and the bulldozer's blade) in its volume: shows the progress panel, drives
// the pouring effect from the bed tilt and hides one heap of the load as the patch bar fills.
// Its `instance` is how the patch triggers read the bed tilt in the mud levels.

#include "game/common/singletons.h"
#include "game/missions/bed_tilt.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace game {

class Level4 : public rc::Behaviour<Level4> {
public:
    static constexpr const char* kTypeName = "Level4";
    static void describe(rc::TypeBuilder<Level4>& t);

    /// The most recently created Level4; null in a level without one.
    static inline SingletonHandle<Level4>& instance = singletonHandle<Level4>;

    rc::Ref<rc::Object> Mud_GO;        ///< load object in the bed; children 0..3 are heaps
    rc::Ref<rc::Object> mudParticles;  ///< the pouring-mud effect

    /// Tilt of the bed that carries Mud_GO (degrees, [0, 360)).
    float bedTilt() const { return bedTiltOf(Mud_GO); }
    /// The bed is tipped (tilt 20 or more).
    bool bedTipped() const { return bedTippedOf(Mud_GO); }

    /// The heap of the load that a patch bar filled to `fill` hides, or -1 in no band.
    static int heapToHide(float fill);

    void awake() override;
    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
