#pragma once
// The per-level set-up: before the first frame it puts the level's vehicle on the level's
// start marker and, in the levels that begin behind the wheel, switches on the driving
// controls, the vehicle's chase camera, the minimap and the mission's navigation target.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class EnableRespectiveVehicle : public rc::Behaviour<EnableRespectiveVehicle> {
public:
    static constexpr const char* kTypeName = "EnableRespectiveVehicle";
    static void describe(rc::TypeBuilder<EnableRespectiveVehicle>& t);

    /// Level vehicles: 0 dump truck, 1 bulldozer, 2 excavator, 3 crane/roller/cleaner kind
    /// of levels 10, 12 and 14, 4 the mixer of level 11, 5 forklift, 7 the vehicle of
    /// levels 21 and 22.
    std::vector<rc::Ref<rc::Object>> Vehicles;
    std::vector<rc::Ref<rc::Object>> vehiclesPOS;  ///< start marker per level index
    rc::Ref<rc::Object> Exc;                       ///< second excavator of level index 5
    rc::Ref<rc::Object> drvcanvas;
    rc::Ref<rc::Object> dumpercontrols;
    rc::Ref<rc::Object> bulldozerctrl;
    rc::Ref<rc::Object> folkctrl;
    rc::Ref<rc::Object> MiniMap;
    rc::Ref<rc::Object> left, right;  ///< steering buttons, two child images each
    rc::Ref<rc::Object> onepointer, threepointer, fivepointer, checkpointLevelseven, tenpointer,
        elevenpointer, thirteenpointer, fourteenpointer, sixteenpointer, eighteenpointer,
        twentypointer, twentyonepointer, twentytwopointer, twentythreepointer, twentyfour;

    void start() override;

private:
    rc::Object* vehicle(size_t k) const;
    void place(size_t k);
    void placeObject(rc::Object* o);
    void startDriving(size_t k);
    void mark(size_t k, const rc::Ref<rc::Object>& target);
    void activateThenCamera(size_t k);
};

}  // namespace game
