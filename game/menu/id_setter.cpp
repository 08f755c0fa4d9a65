/*
 * Copies a button's own index into the shared reward manager, where a later press overwrites it.
 */
#include "game/menu/id_setter.h"

#include "game/menu/reward_manager.h"

namespace game {

void IdSetter::describe(rc::TypeBuilder<IdSetter>& t) {
    t.field("ID", &IdSetter::ID).method("GetId", &IdSetter::GetId);
}

void IdSetter::GetId() {
    if (RewardManager* manager = RewardManager::Instance.get()) manager->_ID = ID;
}

}  // namespace game
