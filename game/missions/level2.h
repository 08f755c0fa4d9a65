#pragma once
// Level2: a scene-bound helper of the excavator mission. When created it hides `d`;
// SettingUpExc (bound by the scene to a control or an animation event) reveals the
// stoppage and slides the joysticks into view.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Level2 : public rc::Behaviour<Level2> {
public:
    static constexpr const char* kTypeName = "Level2";
    static void describe(rc::TypeBuilder<Level2>& t);

    rc::Ref<rc::Object> stoppageGO;  ///< activated by SettingUpExc
    rc::Ref<rc::Object> joysticks;   ///< the on-screen joystick group SettingUpExc moves
    rc::Ref<rc::Object> d;           ///< deactivated when created

    /// Activates `stoppageGO` and puts `joysticks` at local (0, -250, 0).
    void SettingUpExc();
    /// Bound by the scene; does nothing.
    void StartFunction();

    void awake() override;
};

}  // namespace game
