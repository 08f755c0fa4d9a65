#pragma once
// Level6: the rock-loading dump truck mission ends when the truck, with 18 rocks or more in
// its bed, stands at the spot ("DumperTrigger"): the truck is braked and the mission
// succeeds, once.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Dumper;
class DumperRocksCounter;

class Level6 : public rc::Behaviour<Level6> {
public:
    static constexpr const char* kTypeName = "Level6";
    static void describe(rc::TypeBuilder<Level6>& t);

    /// Rocks in the bed that complete the mission.
    static constexpr int kRocksNeeded = 18;

    rc::Ref<Dumper> dmp;              ///< the dump truck; its object carries the controller
    rc::Ref<DumperRocksCounter> drc;  ///< rocks loaded in the bed
    rc::Ref<rc::Object> RocksDumper;  ///< the rock load shown in the bed from the start
    bool flag = false;                ///< success has been reported

    void start() override;
    void onTriggerStay(rc::Collider& other) override;
};

}  // namespace game
