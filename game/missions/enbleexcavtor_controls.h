#pragma once
// enbleexcavtor_controls: when the vehicle's "Body" arrives and the player has not yet
// learnt the excavator (saved "excavator" is 0), shows its two controls and an instruction
// panel for 3 s. Every such arrival shows them again.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class enbleexcavtor_controls : public rc::Behaviour<enbleexcavtor_controls> {
public:
    static constexpr const char* kTypeName = "enbleexcavtor_controls";
    static void describe(rc::TypeBuilder<enbleexcavtor_controls>& t);

    rc::Ref<rc::Object> controlsone;       ///< first excavator control to show
    rc::Ref<rc::Object> controlstwo;       ///< second excavator control to show
    rc::Ref<rc::Object> instructionpanel;  ///< shown for 3 s

    void onTriggerEnter(rc::Collider& other) override;

private:
    rc::Routine HidePanel();
};

}  // namespace game
