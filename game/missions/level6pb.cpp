#include "game/missions/level6pb.h"

#include "game/missions/mission_helpers.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
bool isWorkingPart(const rc::Collider& other) {
    return mission::nameIs(other, {"Hook", "ejectionArea", "FW", "RW"});
}
}  // namespace

void Level6PB::onTriggerEnter(rc::Collider& other) {
    if (isWorkingPart(other)) mission::setProgressPanelActive(true);
}

// Not counted: the first working part to leave hides the panel even if another is inside.
void Level6PB::onTriggerExit(rc::Collider& other) {
    if (isWorkingPart(other)) mission::setProgressPanelActive(false);
}

}  // namespace game
