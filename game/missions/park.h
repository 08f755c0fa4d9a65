#pragma once
// Park: a parking bay that must be held for `parkTime` seconds. The bar fills while an
// arriving vehicle's collider is in the bay; the time held adds up over every visit. Once
// held long enough the vehicle is frozen in the bay and the mission succeeds, once. In
// level index 4 only the carried "Cube" completes it, and nothing is frozen.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class Park : public rc::Behaviour<Park> {
public:
    static constexpr const char* kTypeName = "Park";
    static void describe(rc::TypeBuilder<Park>& t);

    rc::Ref<rc::Object> parkingBar;  ///< carries the bar image; its parent is the bar's panel
    float time = 0;                  ///< seconds held so far, over all visits; never reset
    float parkTime = 0;              ///< seconds to hold the bay (scene value)
    bool parkFlag = false;           ///< the bay is counting
    bool lvlCompleteFlag = false;    ///< success has been reported

    void update() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

private:
    void setPanelActive(bool active);
};

}  // namespace game
