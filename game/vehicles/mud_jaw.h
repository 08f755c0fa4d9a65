#pragma once
// The excavator bucket in the mud mission (level index 1): touching the mud heap fills the
// bucket, tilting it into the dump window inside the truck bed's volume drops the mud into
// the bed once per entry. Four loads fill the bar and end the mission. At any other level
// its contacts do nothing.
//
// Bucket child 8 is the mud load.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class MudJaw : public rc::Behaviour<MudJaw> {
public:
    static constexpr const char* kTypeName = "MudJaw";
    static void describe(rc::TypeBuilder<MudJaw>& t);

    /// The level whose mission this bucket runs.
    static constexpr int kMudLevel = 1;

    int num = 0;                      ///< mud loads emptied so far, 0..4
    bool flag = false;                ///< mud was taken during this stay in the heap's volume
    bool dumperFlag = false;          ///< armed: entered the bed's volume, no dump yet
    bool lvlCompleteFlag = false;     ///< success has been reported
    rc::Ref<rc::Object> dumperRocks;  ///< children 0..3: the mud loads shown in the bed
    rc::Ref<rc::Object> fillBar;      ///< UI image of the loading progress; parent is its frame

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
