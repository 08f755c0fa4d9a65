#pragma once
// A crushable rock's health: 1 when whole, falling while pressed against a running crusher;
// at 0 or below the rock bursts (see ClickOrTapToExplode).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace game {

class CrusherRock : public rc::Behaviour<CrusherRock> {
public:
    static constexpr const char* kTypeName = "CrusherRock";
    static void describe(rc::TypeBuilder<CrusherRock>& t) {
        t.field("healthBarGO", &CrusherRock::healthBarGO)
            .optional()
            .field("health", &CrusherRock::health)
            .field("healthBar", &CrusherRock::healthBar)
            .optional();
    }

    rc::Ref<rc::Object> healthBarGO;  ///< the rock's health bar display
    float health = 1.0f;              ///< 1 whole; bursts at 0 or below
    rc::Ref<rc::Image> healthBar;     ///< fill shows health
};

}  // namespace game
