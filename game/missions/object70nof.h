#pragma once
// object70nof: a level gate for the level-6 mud: shown exactly in level index 6 while the
// excavator hand-over has switched the mud on. Hidden once, it stays hidden by itself.

#include "game/missions/mission_helpers.h"
#include "game/missions/newexcavator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class object70nof : public rc::Behaviour<object70nof> {
public:
    static constexpr const char* kTypeName = "object70nof";
    static void describe(rc::TypeBuilder<object70nof>&) {}
    void update() override {
        object().setActive(currentLevel() == 6 && newexcavator::Level7mudonoff.get());
    }
};

}  // namespace game
