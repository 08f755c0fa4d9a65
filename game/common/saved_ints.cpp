/*
 * Both functions look the settings store up through the calling component's engine on every call,
 * so no store pointer is kept between calls.
 */
#include "game/common/saved_ints.h"

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace game {

int savedInt(const rc::Component& from, const char* key) {
    auto* store = from.engine().findSystem<rc::SettingsStore>();
    return store ? store->getInt(key) : 0;
}

void saveInt(const rc::Component& from, const char* key, int value) {
    if (auto* store = from.engine().findSystem<rc::SettingsStore>()) store->setInt(key, value);
}

}  // namespace game
