/*
 * Lists the level mission scripts for the component registry, one add call per type. Each script
 * shown with this list supplies a type name and a static describe(), which binds its scene fields
 * and the methods it calls later by name. The calls are grouped by the role of the scripts, from
 * unloading spots to level gates. The companion function for static values has nothing to add.
 */
#include "game/missions/mission_scripts_components.h"

#include "game/missions/animationfinish.h"
#include "game/missions/bulldozerdetector.h"
#include "game/missions/bulldozeroff.h"
#include "game/missions/checkpoints_counter.h"
#include "game/missions/controlsenble.h"
#include "game/missions/detectbulldozer.h"
#include "game/missions/dtectrock.h"
#include "game/missions/enbleexcavtor_controls.h"
#include "game/missions/follkdetect.h"
#include "game/missions/level10.h"
#include "game/missions/level17finish.h"
#include "game/missions/level2.h"
#include "game/missions/level21.h"
#include "game/missions/level21triger.h"
#include "game/missions/level25completerr.h"
#include "game/missions/level3.h"
#include "game/missions/level4.h"
#include "game/missions/level5alert.h"
#include "game/missions/level6.h"
#include "game/missions/level6pb.h"
#include "game/missions/level7.h"
#include "game/missions/level7new.h"
#include "game/missions/level9.h"
#include "game/missions/levelcompleter24.h"
#include "game/missions/levelsixnew.h"
#include "game/missions/mixeralert.h"
#include "game/missions/new_behaviour_script.h"
#include "game/missions/object70nof.h"
#include "game/missions/objectonnnn.h"
#include "game/missions/onobj.h"
#include "game/missions/onobject.h"
#include "game/missions/onobjjjjj.h"
#include "game/missions/park.h"
#include "game/missions/patch_trigger.h"
#include "game/missions/patchtriggerlevel1.h"
#include "game/missions/traffic.h"
#include "game/missions/trashpatchtrigger.h"

namespace game {

// The class is the template argument of add(), so its definition has to be visible here: a new
// script needs both its include above and a line in this list.
void registerMissionScriptComponents(rc::Registry& registry) {
    // Unloading spots and count completions.
    registry.add<Level2>();
    registry.add<Level3>();
    registry.add<Level4>();
    registry.add<Level6>();
    registry.add<Level6PB>();
    registry.add<Level7>();
    registry.add<Level9>();
    registry.add<level21>();
    // Arrival spots and parking.
    registry.add<Park>();
    registry.add<level17finish>();
    registry.add<level25completerr>();
    // Its description also binds "wait", the name its trigger handler uses for the delayed
    // hand-over.
    registry.add<levelcompleter24>();
    registry.add<level10>();
    // Clearing detectors.
    registry.add<bulldozerdetector>();
    registry.add<dtectrock>();
    registry.add<detectbulldozer>();
    // Alerts and hand-overs.
    registry.add<level5alert>();
    // Binds two delayed methods, the second scheduled by the first.
    registry.add<mixeralert>();
    registry.add<follkdetect>();
    registry.add<level21triger>();
    registry.add<controlsenble>();
    registry.add<enbleexcavtor_controls>();
    // Road-patch triggers: they read the unloading spots' loads.
    registry.add<PatchTrigger>();
    registry.add<trashpatchtrigger>();
    registry.add<patchtriggerlevel1>();
    // Level gates, traffic, and scripts the scene may carry that do nothing.
    registry.add<onobject>();
    // The four gates from here to onobj have an empty describe(): their level indices are fixed in
    // code, not set in the scene.
    registry.add<objectonnnn>();
    registry.add<onobjjjjj>();
    registry.add<bulldozeroff>();
    registry.add<onobj>();
    registry.add<object70nof>();
    registry.add<Traffic>();
    registry.add<NewBehaviourScript>();
    registry.add<animationfinish>();
    registry.add<levelsixnew>();
    registry.add<level7new>();
    registry.add<CheckpointsCounter>();
}

// The parameter stays unnamed because nothing reads it; the function exists so that
// registerMissionsStatics() can call it like the staging one.
void registerMissionScriptStatics(rc::StaticFields& /*statics*/) {
    // The mission scripts keep no process-wide value the tools read.
}

}  // namespace game
