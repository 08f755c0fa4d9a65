#pragma once
// The mission countdown: runs while the level controller allows it (after the objective's
// OK), shows minutes and seconds, and fails the mission when it reaches zero. It counts
// scaled time, so a pause or a dialog freezes it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Text;
}

namespace game {

class timer : public rc::Behaviour<timer> {
public:
    static constexpr const char* kTypeName = "timer";
    static void describe(rc::TypeBuilder<timer>& t);

    float counter = 10;           ///< seconds left
    rc::Ref<rc::Text> countdown;  ///< shows the time left

    /// "MM : SS" from whole minutes and the remaining whole seconds, each truncated toward
    /// zero and at least two digits: 90.5 → "01 : 30", -1.3 → "00 : -01" (never clamped).
    static std::string format(float seconds);

    void start() override;
    void update() override;

private:
    void show();

    // The text shown last and the minutes and seconds it shows: it changes once a second,
    // so it is built again only then.
    std::string shown_;
    long long shownMinutes_ = 0;
    long long shownSeconds_ = 0;
    bool hasShown_ = false;
};

}  // namespace game
