/*
 * Shows one of two menu panels and hides the other, as a process-wide number directs.
 */
#include "game/menu/enable_respective_panel.h"

#include "platform/core/engine.h"

namespace game {

void EnableRespectivePanel::describe(rc::TypeBuilder<EnableRespectivePanel>& t) {
    t.field("MenuPanel", &EnableRespectivePanel::MenuPanel)
        .field("MissionSelectionPanel", &EnableRespectivePanel::MissionSelectionPanel);
}

void EnableRespectivePanel::awake() {
    instance = refAs<EnableRespectivePanel>();
    engine().time().setTimeScale(1);
}

void EnableRespectivePanel::onEnable() {
    // Read once, before any switching, because a panel's own onEnable() writes menuPanelNum when
    // it becomes active.
    const bool missions = menuPanelNum == kMissionSelection;
    if (rc::Object* menu = MenuPanel.get()) menu->setActive(!missions);
    if (rc::Object* selection = MissionSelectionPanel.get()) selection->setActive(missions);
}

}  // namespace game
