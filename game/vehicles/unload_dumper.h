#pragma once
// A dump spot: while the truck's rear trigger stays in the volume with the bed tipped, the
// unloading clock runs, the bar fills and the bed's heaps move to the ground one by one
// (every 5 s). At `parkTime` the truck is held where it is and the mission ends. Leaving, or
// lowering the bed, stops the clock; it resumes from where it stopped on the next visit.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class UnloadDumper : public rc::Behaviour<UnloadDumper> {
public:
    static constexpr const char* kTypeName = "UnloadDumper";
    static void describe(rc::TypeBuilder<UnloadDumper>& t);

    /// The heap of the bed (and the ground heap step) that `time` seconds of unloading
    /// reach: -1 below 5 s, then 0 for 5..10 s up to 3 from 20 s on.
    static int unloadStep(float seconds);

    rc::Ref<rc::Object> Mud_GO;          ///< load in the bed; children 0..3 are its heaps
    rc::Ref<rc::Object> unloadedMud_GO;  ///< the ground heap; children 0..3 grow it
    rc::Ref<rc::Object> mudParticles;    ///< the pouring effect
    rc::Ref<rc::Object> parkingBar;      ///< UI image of the unloading; parent is its frame
    float time = 0;                      ///< seconds unloaded so far, over all visits
    float parkTime = 20;                 ///< seconds of unloading that end the mission
    bool parkFlag = false;               ///< the clock runs
    bool lvlCompleteFlag = false;        ///< success has been reported

    void start() override;
    void update() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

private:
    float bedTilt() const;
    void showFrame(bool shown);
    void unloadingStep(rc::Collider& rear);
};

}  // namespace game
