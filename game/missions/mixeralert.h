#pragma once
// mixeralert: the concrete mixer reaching the marker ("Quad") reveals a damaged road. The
// screen dims and the mixer stops taking input; 2 s later a camera animation shows the
// damage with a hint, and 3 s after that the player drives again. The alert's own collider
// is switched off at the reveal, so it fires once.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class mixeralert : public rc::Behaviour<mixeralert> {
public:
    static constexpr const char* kTypeName = "mixeralert";
    static void describe(rc::TypeBuilder<mixeralert>& t);

    rc::Ref<rc::Object> mixer;           ///< carries a driving controller, maybe a navigation HUD
    rc::Ref<rc::Object> currentmission;  ///< the current objective, deactivated
    rc::Ref<rc::Object> newmission;      ///< the new objective, activated
    rc::Ref<rc::Object> cmeraanim;       ///< camera animation showing the damaged road
    rc::Ref<rc::Object> dimmingpanel;    ///< dimming panel
    rc::Ref<rc::Object> navposition;     ///< next navigation target

    /// Delayed call "missionanimation", 2 s after the entry.
    void missionanimation();
    /// Delayed call "missionanimationclose", 3 s after missionanimation.
    void missionanimationclose();

    void onTriggerEnter(rc::Collider& other) override;

private:
    void setMixerControl(bool canControl);
};

}  // namespace game
