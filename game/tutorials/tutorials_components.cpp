#include "game/tutorials/tutorials_components.h"

#include "game/tutorials/breaktut.h"
#include "game/tutorials/gastut.h"
#include "game/tutorials/gernelbtntut.h"
#include "game/tutorials/lefttut.h"
#include "game/tutorials/righttut.h"
#include "game/tutorials/tutorial.h"

namespace game {

void registerTutorialsComponents(rc::Registry& registry) {
    registry.add<gastut>();
    registry.add<breaktut>();
    registry.add<lefttut>();
    registry.add<righttut>();
    registry.add<gernelbtntut>();
    registry.add<tutorial>();
}

void registerTutorialsStatics(rc::StaticFields& /*statics*/) {
    // The tutorials keep their state in the save, not in process-wide statics.
}

}  // namespace game
