/*
 * Prepares the level's vehicle once, at start, by switching on the current level index. Levels
 * played from behind the wheel run a full sequence: place the vehicle, show the driving canvas,
 * activate the vehicle with its camera, then show the minimap and set a target. The other handled
 * levels stop after placing, which leaves the vehicle ready for a later boarding or opening scene.
 * The small helpers take a slot in Vehicles, while the start marker is picked by level, so the two
 * numbers are independent.
 */
#include "game/level/enable_respective_vehicle.h"

#include "game/common/scene_ops.h"
#include "game/state/general.h"

namespace game {

void EnableRespectiveVehicle::describe(rc::TypeBuilder<EnableRespectiveVehicle>& t) {
    t.field("Vehicles", &EnableRespectiveVehicle::Vehicles)
        .field("vehiclesPOS", &EnableRespectiveVehicle::vehiclesPOS)
        .field("Exc", &EnableRespectiveVehicle::Exc)
        .optional()
        .field("drvcanvas", &EnableRespectiveVehicle::drvcanvas)
        .field("dumpercontrols", &EnableRespectiveVehicle::dumpercontrols)
        .optional()
        .field("bulldozerctrl", &EnableRespectiveVehicle::bulldozerctrl)
        .optional()
        .field("folkctrl", &EnableRespectiveVehicle::folkctrl)
        .optional()
        .field("MiniMap", &EnableRespectiveVehicle::MiniMap)
        .field("left", &EnableRespectiveVehicle::left)
        .optional()
        .field("right", &EnableRespectiveVehicle::right)
        .optional()
        .field("onepointer", &EnableRespectiveVehicle::onepointer)
        .optional()
        .field("threepointer", &EnableRespectiveVehicle::threepointer)
        .optional()
        .field("fivepointer", &EnableRespectiveVehicle::fivepointer)
        .optional()
        .field("checkpointLevelseven", &EnableRespectiveVehicle::checkpointLevelseven)
        .optional()
        .field("tenpointer", &EnableRespectiveVehicle::tenpointer)
        .optional()
        .field("elevenpointer", &EnableRespectiveVehicle::elevenpointer)
        .optional()
        .field("thirteenpointer", &EnableRespectiveVehicle::thirteenpointer)
        .optional()
        .field("fourteenpointer", &EnableRespectiveVehicle::fourteenpointer)
        .optional()
        .field("sixteenpointer", &EnableRespectiveVehicle::sixteenpointer)
        .optional()
        .field("eighteenpointer", &EnableRespectiveVehicle::eighteenpointer)
        .optional()
        .field("twentypointer", &EnableRespectiveVehicle::twentypointer)
        .optional()
        .field("twentyonepointer", &EnableRespectiveVehicle::twentyonepointer)
        .optional()
        .field("twentytwopointer", &EnableRespectiveVehicle::twentytwopointer)
        .optional()
        .field("twentythreepointer", &EnableRespectiveVehicle::twentythreepointer)
        .optional()
        .field("twentyfour", &EnableRespectiveVehicle::twentyfour)
        .optional();
}

// Gives null for a slot beyond the list, so a scene may wire fewer vehicles than the highest slot
// used below. Slot 7, for instance, needs eight entries.
rc::Object* EnableRespectiveVehicle::vehicle(size_t k) const {
    return k < Vehicles.size() ? Vehicles[k].get() : nullptr;
}

// Picks the marker by level and not by vehicle: in level 13, vehicle 5 is moved to
// vehiclesPOS[13]. A null object, a level outside the list or an empty marker leaves the object
// where the scene put it.
void EnableRespectiveVehicle::placeObject(rc::Object* o) {
    const int L = General::CurrentLevel;
    if (!o || L < 0 || L >= static_cast<int>(vehiclesPOS.size())) return;
    rc::Object* marker = vehiclesPOS[static_cast<size_t>(L)].get();
    if (!marker) return;
    // Rotation first, then position, as the markers were laid out.
    o->transform().setEulerAngles(marker->transform().eulerAngles());
    o->transform().setPosition(marker->transform().position());
}

void EnableRespectiveVehicle::place(size_t k) {
    placeObject(vehicle(k));
}

// Activates the vehicle before enabling its camera, so the camera is switched on for an object
// that is already live.
void EnableRespectiveVehicle::activateThenCamera(size_t k) {
    setActive(vehicle(k), true);
    enableCameraConfig(vehicle(k));
}

// Does not place the vehicle, so the cases below call place first; otherwise the vehicle would go
// live at its old position and jump to the marker afterwards.
void EnableRespectiveVehicle::startDriving(size_t k) {
    setActive(drvcanvas, true);
    activateThenCamera(k);
}

// Adds the target to the vehicle's navigation but does not activate the target object. A case
// whose pointer must be switched on does that itself, as levels 10 and 12 do.
void EnableRespectiveVehicle::mark(size_t k, const rc::Ref<rc::Object>& target) {
    showMinimap(MiniMap);
    addNavigationTarget(vehicle(k), target);
}

// The case labels are zero-based level indices, and an index without a case changes nothing.
void EnableRespectiveVehicle::start() {
    switch (static_cast<int>(General::CurrentLevel)) {
        case 0:
            place(0);
            startDriving(0);
            mark(0, onepointer);
            break;
        case 1:
            // Placing is all that happens here because the player begins on foot; DoorEnable::Func
            // does the rest at boarding. The same holds for levels 3, 5, 7, 8, 11, 14, 16 and 18,
            // which must stay in step with UIScript::isOnFootLevel.
            place(0);
            break;
        case 2:
            place(0);
            startDriving(0);
            setActive(dumpercontrols, true);
            mark(0, threepointer);
            break;
        case 3:
            place(1);
            break;
        case 4:
            place(1);
            setActive(drvcanvas, true);
            setActive(bulldozerctrl, true);
            activateThenCamera(1);
            mark(1, fivepointer);
            break;
        case 5:
            place(2);
            // Exc goes to the same marker as vehicle 2, since placeObject looks the marker up by
            // level.
            placeObject(Exc.get());
            break;
        case 6:
            place(0);
            startDriving(0);
            // Hides the dumper controls although vehicle 0 is driven, whereas levels 2, 9 and 20
            // show them for the same vehicle.
            setActive(dumpercontrols, false);
            mark(0, checkpointLevelseven);
            break;
        case 7:
            place(2);
            break;
        case 8:
            place(2);
            break;
        case 9:
            place(0);
            setActive(drvcanvas, true);
            setActive(dumpercontrols, true);
            activateThenCamera(0);
            mark(0, tenpointer);
            break;
        case 10:
            place(3);
            setActive(drvcanvas, true);
            // The pointer is switched on before it becomes the target, so navigation is given an
            // object that is already active.
            setActive(elevenpointer, true);
            activateThenCamera(3);
            mark(3, elevenpointer);
            break;
        case 11:
            place(4);
            break;
        case 12:
            place(3);
            startDriving(3);
            setActive(thirteenpointer, true);
            mark(3, thirteenpointer);
            break;
        case 13:
            place(5);
            startDriving(5);
            setActive(folkctrl, true);
            mark(5, fourteenpointer);
            break;
        case 14:
            place(3);
            break;
        case 15:
            place(1);
            startDriving(1);
            setActive(bulldozerctrl, true);
            mark(1, sixteenpointer);
            break;
        case 16:
            place(2);
            break;
        case 17:
            place(0);
            startDriving(0);
            mark(0, eighteenpointer);
            break;
        case 18:
            place(2);
            break;
        case 19:
            place(2);
            startDriving(2);
            // The steering images are enabled from here in this level alone; the other driving
            // levels leave them as the scene set them.
            showControl(left);
            showControl(right);
            mark(2, twentypointer);
            break;
        case 20:
            place(0);
            startDriving(0);
            setActive(dumpercontrols, true);
            mark(0, twentyonepointer);
            break;
        case 21:
            place(7);
            startDriving(7);
            mark(7, twentytwopointer);
            break;
        case 22:
            place(7);
            startDriving(7);
            mark(7, twentythreepointer);
            break;
        case 23:
            setActive(drvcanvas, true);
            place(5);
            // Activates the vehicle directly instead of through activateThenCamera, so this case
            // does not enable the vehicle's camera.
            setActive(vehicle(5), true);
            setActive(drvcanvas, true);
            setActive(folkctrl, true);
            mark(5, twentyfour);
            break;
        case 24:
            // Not an on-foot level, yet the vehicle is only placed: UIScript::BtnOk starts this
            // level's opening, and UIScript::close brings in the driving canvas and the target.
            place(0);
            break;
        default:
            break;
    }
}

}  // namespace game
