#pragma once
// A scene object that hides itself for the rest of the level at level indices 5, 7 and 11.

#include "game/state/general.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class mixeronoff : public rc::Behaviour<mixeronoff> {
public:
    static constexpr const char* kTypeName = "mixeronoff";
    static void describe(rc::TypeBuilder<mixeronoff>&) {}

    static bool hiddenAt(int level) { return level == 5 || level == 7 || level == 11; }

    void update() override {
        if (hiddenAt(General::CurrentLevel)) object().setActive(false);
    }
};

}  // namespace game
