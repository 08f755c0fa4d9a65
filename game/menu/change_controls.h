#pragma once
// The switch between on-screen buttons and an on-screen steering wheel for driving. The
// choice holds for the whole run (every scene re-applies it) and is not saved.

#include <string>

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class Button;
}

namespace game {

class ChangeControls : public rc::Behaviour<ChangeControls> {
public:
    static constexpr const char* kTypeName = "ChangeControls";
    static void describe(rc::TypeBuilder<ChangeControls>& t);

    static constexpr int kButtons = 0;
    static constexpr int kSteeringWheel = 1;
    /// 0 = buttons, 1 = steering wheel; 0 at program start.
    static inline rc::ProcessStatic<int> controlType{kButtons};

    rc::Ref<rc::Button> controlChanger;  ///< its image shows the mode a press switches to
    std::string arrows;                  ///< picture shown while the steering wheel is on
    std::string steering;                ///< picture shown while the buttons are on

    void ChangeControlsBtn();

    void start() override;

private:
    void show(const std::string& picture);
};

}  // namespace game
