#pragma once
// onobject: shows `to_on` only in the level whose index the scene names, decided once when
// the level starts.

#include "game/missions/mission_helpers.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class onobject : public rc::Behaviour<onobject> {
public:
    static constexpr const char* kTypeName = "onobject";
    static void describe(rc::TypeBuilder<onobject>& t) {
        t.field("levelindex", &onobject::levelindex).field("to_on", &onobject::to_on);
    }

    int levelindex = 0;         ///< the level index in which `to_on` is shown
    rc::Ref<rc::Object> to_on;  ///< the object shown or hidden

    void start() override { setActive(to_on, levelindex == currentLevel()); }
};

}  // namespace game
