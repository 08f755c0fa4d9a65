#pragma once
// The "Menu" scene's panel switch: each time the scene starts it opens either the main menu
// or, when the player left a mission for the mission list, mission selection.

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace game {

class EnableRespectivePanel : public rc::Behaviour<EnableRespectivePanel> {
public:
    static constexpr const char* kTypeName = "EnableRespectivePanel";
    static void describe(rc::TypeBuilder<EnableRespectivePanel>& t);

    /// Panel values: 2 opens mission selection, anything else the main menu.
    static constexpr int kMainMenu = 1;
    static constexpr int kMissionSelection = 2;

    static inline SingletonHandle<EnableRespectivePanel>& instance =
        singletonHandle<EnableRespectivePanel>;
    /// Which panel the menu opens on; kept across scene loads, 0 at program start.
    static inline rc::ProcessStatic<int> menuPanelNum{0};

    rc::Ref<rc::Object> MenuPanel;
    rc::Ref<rc::Object> MissionSelectionPanel;

    void awake() override;
    void onEnable() override;
};

}  // namespace game
