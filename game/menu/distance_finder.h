#pragma once
// Mission card focus: every frame a card of the mission list scales toward the size of the
// distance band it stands in from the centre marker (large near the centre, nothing beyond
// the last band). When the list opens, the card of the highest unlocked mission scrolls the
// list until it comes near the centre.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class DistanceFinder : public rc::Behaviour<DistanceFinder> {
public:
    static constexpr const char* kTypeName = "DistanceFinder";
    static void describe(rc::TypeBuilder<DistanceFinder>& t);

    int level_no = 1;      ///< the level index of this card
    int selected_no = -1;  ///< "UnlockedLevels" when the card was enabled
    float distance = 0;    ///< this frame's distance to the centre
    rc::Ref<rc::Object> centre;
    float max1 = 0, max2 = 0, max3 = 0;  ///< outer limits of the three bands
    rc::Vec3 zoomValue1{1, 1, 1}, zoomValue2{1, 1, 1}, zoomValue3{1, 1, 1};
    float speed = 0;        ///< rate of the scale approach, per second
    float movingSpeed = 0;  ///< rate of the scroll, per second
    bool is_move = false;   ///< this card drives the scroll
    float minivaluetomovingstop = 10;
    rc::Ref<rc::Object> contant;          ///< the strip that scrolls
    rc::Ref<rc::Object> lastleftpostion;  ///< where the strip moves toward
    bool is_used_ownspeed = false;        ///< keep movingSpeed as the scene sets it

    /// The scale a card takes at this distance (zero beyond max3).
    rc::Vec3 targetScale(float atDistance) const;

    void onEnable() override;
    void update() override;

private:
    void scaleStep(float dt);
    void scrollStep(float dt);
};

}  // namespace game
