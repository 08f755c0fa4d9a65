#pragma once
// A mud heap the bulldozer pushes away: once the blade ("Hook") has gone through the heap
// and out of it, the heap is gone for the rest of the level.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace game {

class MudBulldozer : public rc::Behaviour<MudBulldozer> {
public:
    static constexpr const char* kTypeName = "MudBulldozer";
    static void describe(rc::TypeBuilder<MudBulldozer>&) {}

    void onTriggerExit(rc::Collider& other) override {
        if (other.object().name() == "Hook") object().setActive(false);
    }
};

}  // namespace game
