#include "game/level/door_enable.h"

#include "platform/physics/collider.h"

namespace game {

void DoorEnable::describe(rc::TypeBuilder<DoorEnable>& t) {
    t.field("i", &DoorEnable::i)
        .field("vehicles", &DoorEnable::vehicles).optional()
        .field("controllerBtns", &DoorEnable::controllerBtns).optional()
        .field("doorBtn", &DoorEnable::doorBtn)
        .field("dimmingPanel", &DoorEnable::dimmingPanel)
        .field("MiniMap", &DoorEnable::MiniMap)
        .field("ThirdPerson", &DoorEnable::ThirdPerson)
        .field("ThirPersonCam", &DoorEnable::ThirPersonCam)
        .field("PersonController", &DoorEnable::PersonController)
        .field("DRV_Canvas", &DoorEnable::DRV_Canvas)
        .field("dummyExc", &DoorEnable::dummyExc).optional()
        .field("dummyCrn", &DoorEnable::dummyCrn).optional()
        .field("dummybulldozer", &DoorEnable::dummybulldozer).optional()
        .field("dummyexcavator", &DoorEnable::dummyexcavator).optional()
        .field("dummyexcavator2", &DoorEnable::dummyexcavator2).optional()
        .field("dummyexcavator3", &DoorEnable::dummyexcavator3).optional()
        .field("dummyexcavator5", &DoorEnable::dummyexcavator5).optional()
        .field("dummyexcavator17", &DoorEnable::dummyexcavator17).optional()
        .field("dummyexcavator19", &DoorEnable::dummyexcavator19).optional()
        .field("dummyfolk", &DoorEnable::dummyfolk).optional()
        .field("dummymixer12", &DoorEnable::dummymixer12).optional()
        .field("dummyroller15", &DoorEnable::dummyroller15).optional()
        .field("dummybuldozerlevel4", &DoorEnable::dummybuldozerlevel4).optional()
        .field("a", &DoorEnable::a).optional()
        .field("eightpoint", &DoorEnable::eightpoint).optional()
        .field("pointerlevel2", &DoorEnable::pointerlevel2).optional()
        .field("point44", &DoorEnable::point44).optional()
        .field("carleveleight", &DoorEnable::carleveleight).optional()
        .field("particlenine", &DoorEnable::particlenine).optional()
        .field("particletwelve", &DoorEnable::particletwelve).optional()
        .field("particlefifteen", &DoorEnable::particlefifteen).optional()
        .field("particleseventeen", &DoorEnable::particleseventeen).optional()
        .field("particlenineteen", &DoorEnable::particlenineteen).optional()
        .field("liftercontrol", &DoorEnable::liftercontrol).optional()
        .method("EnterIntoVehicle", &DoorEnable::EnterIntoVehicle)
        .method("Level2Entry", &DoorEnable::Level2Entry)
        .method("Func", &DoorEnable::Func)
        .method("disableDimPanel", &DoorEnable::disableDimPanel);
}

void DoorEnable::awake() { instance = refAs<DoorEnable>(); }
void DoorEnable::onTriggerEnter(rc::Collider&) {}
void DoorEnable::onTriggerStay(rc::Collider&) {}
void DoorEnable::onTriggerExit(rc::Collider&) {}
void DoorEnable::EnterIntoVehicle() {}
void DoorEnable::Level2Entry() {}
void DoorEnable::Func() {}
void DoorEnable::disableDimPanel() {}
int DoorEnable::slotFor(std::string_view, Report) { return -1; }

}  // namespace game
