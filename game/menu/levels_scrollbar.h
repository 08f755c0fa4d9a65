#pragma once
// Holds the mission list's scrollbar at the start of the list for a moment after the list
// first opens (later openings only set it once).

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Scrollbar;
}

namespace game {

class LevelsScrollbar : public rc::Behaviour<LevelsScrollbar> {
public:
    static constexpr const char* kTypeName = "LevelsScrollbar";
    static void describe(rc::TypeBuilder<LevelsScrollbar>& t);

    rc::Ref<rc::Scrollbar> sb;
    bool flag = false;  ///< set 0.1 s after the first opening; never cleared

    // Delayed call by name.
    void abc();

    void onEnable() override;
    void update() override;
};

}  // namespace game
