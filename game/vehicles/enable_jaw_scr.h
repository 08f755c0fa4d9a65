#pragma once
// Chooses which bucket script runs on the excavator's bucket: the rock loader at level
// index 5 and in the truck-loading mission (level index 18, whose bucket fills the parked
// dump truck's bed), the mud loader at level index 1; other levels leave both as the scene
// has them.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class EnableJawScr : public rc::Behaviour<EnableJawScr> {
public:
    static constexpr const char* kTypeName = "EnableJawScr";
    static void describe(rc::TypeBuilder<EnableJawScr>& t) {
        t.field("jaw", &EnableJawScr::jaw).optional();
    }

    /// The mission in which the excavator loads rocks into the dump truck's bed.
    static constexpr int kTruckLoadingLevel = 18;

    rc::Ref<rc::Object> jaw;  ///< the bucket carrying both bucket scripts

    void start() override;
};

}  // namespace game
