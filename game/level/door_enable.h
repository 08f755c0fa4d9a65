#pragma once
// Boarding from foot: the walker's trigger volume meets a vehicle's entry volume (its tag
// names the vehicle), the door button shows, and pressing it dims the screen and, half a
// second in, swaps the walker for the working vehicle with its controls and target.

#include <string_view>
#include <vector>

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class DoorEnable : public rc::Behaviour<DoorEnable> {
public:
    static constexpr const char* kTypeName = "DoorEnable";
    static void describe(rc::TypeBuilder<DoorEnable>& t);

    /// The boarding of the running mission; other scripts preselect a slot through it.
    static inline SingletonHandle<DoorEnable>& instance = singletonHandle<DoorEnable>;

    /// The vehicle slot to board: the index into `vehicles` and `controllerBtns`.
    int i = 0;
    /// Boardable working vehicles by slot: 0 dump truck, 1 bulldozer, 2 excavator (or
    /// crusher), 3 forklift (or crane or cleaner), 4 mixer, 6 roller.
    std::vector<rc::Ref<rc::Object>> vehicles;
    /// Per slot, the vehicle's own control group, shown at boarding.
    std::vector<rc::Ref<rc::Object>> controllerBtns;
    rc::Ref<rc::Object> doorBtn;
    rc::Ref<rc::Object> dimmingPanel;
    rc::Ref<rc::Object> MiniMap;
    rc::Ref<rc::Object> ThirdPerson;
    rc::Ref<rc::Object> ThirPersonCam;
    rc::Ref<rc::Object> PersonController;
    rc::Ref<rc::Object> DRV_Canvas;

    // Dummy vehicles hidden at boarding.
    rc::Ref<rc::Object> dummyExc, dummyCrn, dummybulldozer, dummyexcavator, dummyexcavator2,
        dummyexcavator3, dummyexcavator5, dummyexcavator17, dummyexcavator19, dummyfolk,
        dummymixer12, dummyroller15, dummybuldozerlevel4;
    // Mission markers revealed at boarding.
    rc::Ref<rc::Object> a, eightpoint, pointerlevel2, point44, carleveleight, particlenine,
        particletwelve, particlefifteen, particleseventeen, particlenineteen;
    rc::Ref<rc::Object> liftercontrol;

    /// The door button: click, hide "Arrow" and the button, dim, board at 0.5 s, undim at 1 s.
    void EnterIntoVehicle();
    /// The second way in: no sound, no dimming, boards at once.
    void Level2Entry();
    /// Boards slot `i`.
    void Func();
    void disableDimPanel();

    void awake() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

    /// The slot an entry tag selects for each report, or -1 when that report ignores it.
    enum class Report { Enter, Stay, Exit };
    static int slotFor(std::string_view tag, Report report);
};

}  // namespace game
