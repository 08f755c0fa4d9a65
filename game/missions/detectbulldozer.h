#pragma once
// detectbulldozer: a single mud pile of level index 3. When the bulldozer's blade ("Hook")
// touches it, the blade shows the load for half a second, the pile goes away and the second
// patch counter is brought back in step with the first.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class detectbulldozer : public rc::Behaviour<detectbulldozer> {
public:
    static constexpr const char* kTypeName = "detectbulldozer";
    static void describe(rc::TypeBuilder<detectbulldozer>&) {}

    /// Seconds the load shows on the blade before the pile is gone.
    static constexpr float kPickUpSeconds = 0.5f;

    void onTriggerEnter(rc::Collider& other) override;

private:
    rc::Routine PickUp(rc::Ref<rc::Object> hook);
};

}  // namespace game
