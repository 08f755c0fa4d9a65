/*
 * Hands the engine the menu's component classes and three of its static values. The two functions
 * don't depend on each other: one fills the registry of types, the other lists values under text
 * names. A new component class of the menu needs its own line in the first function, or this
 * registration leaves it out.
 */
#include "game/menu/menu_components.h"

#include "game/menu/change_controls.h"
#include "game/menu/distance_finder.h"
#include "game/menu/enable_respective_panel.h"
#include "game/menu/eventovelt.h"
#include "game/menu/icon_promotions.h"
#include "game/menu/id_setter.h"
#include "game/menu/key_remap.h"
#include "game/menu/levels_scrollbar.h"
#include "game/menu/main_menu.h"
#include "game/menu/mission_selection.h"
#include "game/menu/reward_manager.h"
#include "game/menu/rewared_ads_events.h"
#include "game/menu/sensitivity.h"
#include "game/menu/share_app.h"
#include "game/menu/sound.h"
#include "game/menu/splash.h"
#include "game/menu/vehicles_show.h"

namespace game {

void registerMenuComponents(rc::Registry& registry) {
    registry.add<Splash>();
    registry.add<EnableRespectivePanel>();
    registry.add<Main_Menu>();
    registry.add<IconPromotions>();
    registry.add<ShareApp>();
    registry.add<MissionSelection>();
    registry.add<RewardManager>();
    registry.add<IdSetter>();
    registry.add<RewaredAdsEvents>();
    registry.add<LevelsScrollbar>();
    registry.add<eventovelt>();
    registry.add<Sensitivity>();
    registry.add<ChangeControls>();
    registry.add<KeyRemap>();
    registry.add<Sound>();
    registry.add<VehiclesShow>();
    registry.add<DistanceFinder>();
}

void registerMenuStatics(rc::StaticFields& statics) {
    // The text names are written out separately from the C++ members, so renaming a member leaves
    // its listed name unchanged.
    statics.add("EnableRespectivePanel.menuPanelNum", EnableRespectivePanel::menuPanelNum);
    statics.add("ChangeControls.controlType", ChangeControls::controlType);
    statics.add("VehiclesShow.count", VehiclesShow::count);
}

}  // namespace game
