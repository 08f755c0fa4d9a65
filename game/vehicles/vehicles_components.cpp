/*
 * Adds the vehicle component classes to the registry it is given, and a static counter to a
 * separate table of named statics. Both functions write only to their argument and keep nothing
 * themselves, so the caller decides when each one runs.
 */
#include "game/vehicles/vehicles_components.h"

#include "game/vehicles/asphalt_enabling.h"
#include "game/vehicles/bulldozer.h"
#include "game/vehicles/bulldozer_wheels.h"
#include "game/vehicles/cleaner.h"
#include "game/vehicles/cleaner_rock_counter.h"
#include "game/vehicles/click_or_tap_to_explode.h"
#include "game/vehicles/controlforklifter.h"
#include "game/vehicles/crusher.h"
#include "game/vehicles/crusher_lower_roller.h"
#include "game/vehicles/crusher_rock.h"
#include "game/vehicles/crusher_upper_roller.h"
#include "game/vehicles/dumper.h"
#include "game/vehicles/dumper_loading.h"
#include "game/vehicles/dumper_rocks_counter.h"
#include "game/vehicles/dumprocls.h"
#include "game/vehicles/enable_jaw_scr.h"
#include "game/vehicles/excavator_jaw.h"
#include "game/vehicles/folklifter.h"
#include "game/vehicles/lifting.h"
#include "game/vehicles/manager.h"
#include "game/vehicles/mixerejection.h"
#include "game/vehicles/mixeronoff.h"
#include "game/vehicles/mngernew.h"
#include "game/vehicles/mud_bulldozer.h"
#include "game/vehicles/mud_jaw.h"
#include "game/vehicles/newmnger.h"
#include "game/vehicles/parent_roration.h"
#include "game/vehicles/patchleft.h"
#include "game/vehicles/patchleftlevel13.h"
#include "game/vehicles/roller.h"
#include "game/vehicles/roller_control.h"
#include "game/vehicles/unload_dumper.h"

namespace game {

// add<T>() receives no arguments, so what it records has to come from the type itself; classes
// such as Roller carry a static kTypeName and describe() for that. The full class definition is
// needed here, which is why the headers are included.
void registerVehiclesComponents(rc::Registry& registry) {
    // Excavator.
    registry.add<parentRoration>();
    registry.add<ExcavatorJaw>();
    registry.add<MudJaw>();
    registry.add<EnableJawScr>();
    // Dump truck.
    registry.add<Dumper>();
    registry.add<DumperLoading>();
    registry.add<DumperRocksCounter>();
    registry.add<UnloadDumper>();
    registry.add<dumprocls>();
    // Patch progress holders.
    registry.add<Manager>();
    registry.add<NEWMNGER>();
    registry.add<mngernew>();
    // Bulldozer.
    registry.add<Bulldozer>();
    registry.add<BulldozerWheels>();
    registry.add<MudBulldozer>();
    // Road roller.
    registry.add<Roller>();
    // Independent of Roller: that class moves the tool, this one clears pieces on contact, and
    // neither refers to the other.
    registry.add<RollerControl>();
    // Forklift.
    registry.add<folklifter>();
    registry.add<lifting>();
    registry.add<controlforklifter>();
    // Crusher.
    registry.add<Crusher>();
    registry.add<CrusherLowerRoller>();
    registry.add<CrusherUpperRoller>();
    registry.add<CrusherRock>();
    registry.add<ClickOrTapToExplode>();
    // Concrete mixer.
    registry.add<mixerejection>();
    registry.add<mixeronoff>();
    // Road cleaner.
    registry.add<Cleaner>();
    registry.add<CleanerRockCounter>();
    // Remaining-piece counters of the patches (the patch triggers are the missions').
    registry.add<patchleft>();
    // Handles level index 12 alone, while patchleft covers other indexes.
    registry.add<patchleftlevel13>();
    registry.add<AsphaltEnabling>();
}

void registerVehiclesStatics(rc::StaticFields& statics) {
    // The key is plain text, so renaming the class or the member does not change it; lookups by
    // this name depend on the exact spelling.
    statics.add("mixerejection.count", mixerejection::count);
}

}  // namespace game
