#pragma once
// The excavator bucket in the rock-loading mission: in a bundle's volume, held outside the
// dump window, the bucket takes the next bundle; inside the truck bed's volume, tilted into
// the dump window (75..85 degrees), it drops its load into the bed once per entry. Five
// dumps fill the bar; the mission ends at the fifth, or at the fourth when the scene shows
// no fifth bundle.
//
// Bucket children: 0 the load shown in the bucket, 1 the dust effect.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

/// The bucket angle (local z, degrees) that drops a load: 75 to 85, both included.
bool inDumpWindow(float angle);
/// The bucket angle that takes a bundle: at most 75 or at least 85.
bool inPickUpRange(float angle);

class ExcavatorJaw : public rc::Behaviour<ExcavatorJaw> {
public:
    static constexpr const char* kTypeName = "ExcavatorJaw";
    static void describe(rc::TypeBuilder<ExcavatorJaw>& t);

    int num = 0;                       ///< loads emptied so far, 0..4; next bundle and load
    bool flag = false;                 ///< a bundle was taken during this stay in its volume
    bool dumperFlag = false;           ///< armed: entered the bed's volume, no dump yet
    rc::Ref<rc::Object> dumperRocks;   ///< "Rocks-Dumper": children 0..4 are the bed's loads
    rc::Ref<rc::Object> outsideRocks;  ///< "Rocks-Outside": children 0..4 are the bundles
    rc::Ref<rc::Object> fillBar;       ///< UI image of the loading progress; parent is its frame

    /// Hides the dust effect (a delayed call by this name).
    void DisableParticles();

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

private:
    bool reported_ = false;
};

}  // namespace game
