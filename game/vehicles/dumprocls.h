#pragma once
// A patch area the dump truck spreads its load over: with the rear trigger inside, the
// progress panel shows, tipping the bed pours, and the bed's heaps vanish one by one as the
// patch progress bar fills (bands of the fill, first match wins). The patch holder ends the
// mission.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class dumprocls : public rc::Behaviour<dumprocls> {
public:
    static constexpr const char* kTypeName = "dumprocls";
    static void describe(rc::TypeBuilder<dumprocls>& t);

    /// The heap hidden at a patch-bar fill, or -1 where the fill hides none.
    static int heapForFill(float fill);

    rc::Ref<rc::Object> Mud_GO;        ///< load in the bed; children 0..6 are its heaps
    rc::Ref<rc::Object> mudParticles;  ///< the pouring effect

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
