#pragma once
// Counts every entry of a loose rock ("snowyRock") into the truck bed's loading volume; a
// rock that leaves and falls in again counts again. The dump truck mission reads `counter`.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace game {

class DumperRocksCounter : public rc::Behaviour<DumperRocksCounter> {
public:
    static constexpr const char* kTypeName = "DumperRocksCounter";
    static void describe(rc::TypeBuilder<DumperRocksCounter>& t) {
        t.field("counter", &DumperRocksCounter::counter);
    }

    int counter = 0;  ///< rock entries counted

    void onTriggerEnter(rc::Collider& other) override {
        if (other.object().compareTag("snowyRock")) ++counter;
    }
};

}  // namespace game
