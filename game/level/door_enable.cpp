/*
 * Turns trigger reports from tagged entry volumes into a vehicle slot and a visible door button,
 * then swaps the walker for the vehicle in that slot. The trigger handlers and the boarding share
 * the slot number i: the handlers write it, and Func reads it to pick the vehicle, its controls
 * and the objects to show or hide. Func runs at once from Level2Entry or by a delayed call from
 * EnterIntoVehicle, and combines slot-specific steps with steps for the current level before it
 * hands over control.
 */
#include "game/level/door_enable.h"
// The slot an entry volume selects depends on the report: the cleaner's volume only counts
// on entry, the crane's only from its stay reports on, so their door button behaves as the
// missions were tuned with.

#include <array>

#include "game/common/scene_ops.h"
#include "game/state/general.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"

namespace game {

// The names given to method() here match the strings EnterIntoVehicle passes to invoke, so a
// method renamed in one place must be renamed in the other.
void DoorEnable::describe(rc::TypeBuilder<DoorEnable>& t) {
    t.field("i", &DoorEnable::i)
        .field("vehicles", &DoorEnable::vehicles)
        .optional()
        .field("controllerBtns", &DoorEnable::controllerBtns)
        .optional()
        .field("doorBtn", &DoorEnable::doorBtn)
        .field("dimmingPanel", &DoorEnable::dimmingPanel)
        .field("MiniMap", &DoorEnable::MiniMap)
        .field("ThirdPerson", &DoorEnable::ThirdPerson)
        .field("ThirPersonCam", &DoorEnable::ThirPersonCam)
        .field("PersonController", &DoorEnable::PersonController)
        .field("DRV_Canvas", &DoorEnable::DRV_Canvas)
        .field("dummyExc", &DoorEnable::dummyExc)
        .optional()
        .field("dummyCrn", &DoorEnable::dummyCrn)
        .optional()
        .field("dummybulldozer", &DoorEnable::dummybulldozer)
        .optional()
        .field("dummyexcavator", &DoorEnable::dummyexcavator)
        .optional()
        .field("dummyexcavator2", &DoorEnable::dummyexcavator2)
        .optional()
        .field("dummyexcavator3", &DoorEnable::dummyexcavator3)
        .optional()
        .field("dummyexcavator5", &DoorEnable::dummyexcavator5)
        .optional()
        .field("dummyexcavator17", &DoorEnable::dummyexcavator17)
        .optional()
        .field("dummyexcavator19", &DoorEnable::dummyexcavator19)
        .optional()
        .field("dummyfolk", &DoorEnable::dummyfolk)
        .optional()
        .field("dummymixer12", &DoorEnable::dummymixer12)
        .optional()
        .field("dummyroller15", &DoorEnable::dummyroller15)
        .optional()
        .field("dummybuldozerlevel4", &DoorEnable::dummybuldozerlevel4)
        .optional()
        .field("a", &DoorEnable::a)
        .optional()
        .field("eightpoint", &DoorEnable::eightpoint)
        .optional()
        .field("pointerlevel2", &DoorEnable::pointerlevel2)
        .optional()
        .field("point44", &DoorEnable::point44)
        .optional()
        .field("carleveleight", &DoorEnable::carleveleight)
        .optional()
        .field("particlenine", &DoorEnable::particlenine)
        .optional()
        .field("particletwelve", &DoorEnable::particletwelve)
        .optional()
        .field("particlefifteen", &DoorEnable::particlefifteen)
        .optional()
        .field("particleseventeen", &DoorEnable::particleseventeen)
        .optional()
        .field("particlenineteen", &DoorEnable::particlenineteen)
        .optional()
        .field("liftercontrol", &DoorEnable::liftercontrol)
        .optional()
        .method("EnterIntoVehicle", &DoorEnable::EnterIntoVehicle)
        .method("Level2Entry", &DoorEnable::Level2Entry)
        .method("Func", &DoorEnable::Func)
        .method("disableDimPanel", &DoorEnable::disableDimPanel);
}

// Looks the tag up by exact match and uses the report's enum value as the column, so the order
// Enter, Stay, Exit in Report must match the order of the slot array. For example, "CraneEntry"
// gives -1 for Enter but 3 for Stay, while "CleanerEntry" gives 3 for Enter and -1 afterwards.
int DoorEnable::slotFor(std::string_view tag, Report report) {
    struct Row {
        std::string_view tag;
        std::array<int, 3> slot;  // enter, stay, exit; -1: ignored
    };
    // Several tags may share a slot, as "ExcavatorEntry" and "CrusherEntry" share 2. Each number
    // must agree with the order of vehicles and controllerBtns in the scene.
    static constexpr Row kRows[] = {
        {"DumperEntry", {0, 0, 0}},  {"BulldozerEntry", {1, 1, 1}}, {"ExcavatorEntry", {2, 2, 2}},
        {"CrusherEntry", {2, 2, 2}}, {"folkenter", {3, 3, 3}},      {"CleanerEntry", {3, -1, -1}},
        {"CraneEntry", {-1, 3, 3}},  {"MixerEntry", {4, 4, 4}},     {"RollerEntry", {6, 6, 6}},
    };
    for (const Row& row : kRows)
        if (row.tag == tag) return row.slot[static_cast<size_t>(report)];
    // A tag outside the table is ignored just like a -1 entry, so other colliders leave the button
    // and the slot alone.
    return -1;
}

void DoorEnable::awake() {
    instance = refAs<DoorEnable>();
}

void DoorEnable::onTriggerEnter(rc::Collider& other) {
    const int slot = slotFor(other.object().tag(), Report::Enter);
    if (slot < 0) return;
    setActive(doorBtn, true);
    i = slot;
}

// Repeats the work of entry while the volumes overlap, so the button comes back if something else
// hid it. For the crane this is the first report that counts. If two volumes overlap, the last one
// to report decides the slot.
void DoorEnable::onTriggerStay(rc::Collider& other) {
    const int slot = slotFor(other.object().tag(), Report::Stay);
    if (slot < 0) return;
    setActive(doorBtn, true);
    i = slot;
}

// Hides the button but still stores the slot, so i goes on naming the vehicle just left and does
// not return to a neutral value.
void DoorEnable::onTriggerExit(rc::Collider& other) {
    const int slot = slotFor(other.object().tag(), Report::Exit);
    if (slot < 0) return;
    setActive(doorBtn, false);
    i = slot;
}

void DoorEnable::EnterIntoVehicle() {
    if (rc::Object* click = engine().find("ClickSound"))
        if (auto* source = click->getComponent<rc::AudioSource>()) source->Play();
    // No "Arrow" in the level (none active) leaves nothing to hide.
    if (rc::Object* arrow = engine().find("Arrow")) arrow->setActive(false);
    setActive(doorBtn, false);
    setActive(dimmingPanel, true);
    // Func reads i when it runs, not when the button is pressed, so a trigger report during this
    // half second still changes which vehicle is boarded. The panel is cleared half a second after
    // the swap, which keeps the change behind the dimming.
    invoke("Func", 0.5f);
    invoke("disableDimPanel", 1.0f);
}

// Nothing here chooses a vehicle, so i must already hold the wanted slot, set by a trigger or by
// another script.
void DoorEnable::Level2Entry() {
    if (rc::Object* arrow = engine().find("Arrow")) arrow->setActive(false);
    setActive(doorBtn, false);
    Func();
}

void DoorEnable::disableDimPanel() {
    setActive(dimmingPanel, false);
}

// Works in four stages: look up the vehicle, put the walker away, apply the steps for the slot and
// then for the level, and finally release the vehicle to the player.
void DoorEnable::Func() {
    const int L = General::CurrentLevel;
    // Checks i against the list it is given, because vehicles and controllerBtns may differ in
    // length. With five entries, slot 6 gives null instead of reading past the end.
    auto slotRef = [this](const std::vector<rc::Ref<rc::Object>>& list) -> rc::Object* {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get()
                                                           : nullptr;
    };
    rc::Object* vehicle = slotRef(vehicles);
    rc::Object* cabin = childAt(vehicle, 0);

    // Switches the vehicle itself on last, once its cabin is on, the target has been added and the
    // dummy is hidden.
    auto reveal = [&](const rc::Ref<rc::Object>& dummy, const rc::Ref<rc::Object>& target) {
        setActive(cabin, true);
        addNavigationTarget(vehicle, target);
        setActive(dummy, false);
        setActive(childAt(cabin, 0), true);
        setActive(vehicle, true);
    };

    setActive(doorBtn, false);
    showMinimap(MiniMap);
    setActive(ThirdPerson, false);
    setActive(ThirPersonCam, false);
    // Only the first child of PersonController is hidden; the object itself keeps its state.
    setActive(childAt(PersonController.get(), 0), false);

    // Slots 2 and 3 have no branch here and depend on the level switch below. Slots 4 to 6 get
    // their cabin and a target here, but the vehicle object is switched on by the level's case,
    // such as slot 4 in level 11.
    if (i == 0) {
        setActive(dummyExc, false);
        setActive(vehicle, true);
        setActive(cabin, true);
    } else if (i == 1) {
        setActive(dummybulldozer, false);
        setActive(dummyCrn, false);
        setActive(childAt(cabin, 0), true);
        setActive(vehicle, true);
    } else if (i >= 4 && i <= 6) {
        setActive(cabin, true);
        addNavigationTarget(vehicle, a);
    }

    // The cases use the zero-based level index. Cases 1 and 3 call reveal for whichever slot is
    // boarded, while the others that call it first test for the slot they expect.
    switch (L) {
        case 1:
            if (i == 0) setActive(dummybuldozerlevel4, false);
            reveal(dummyexcavator, pointerlevel2);
            break;
        case 6:
            if (i == 2) reveal(dummyexcavator, a);
            break;
        case 3:
            if (i == 1) setActive(dummybuldozerlevel4, false);
            setActive(childAt(cabin, 0), true);
            setActive(vehicle, true);
            setActive(point44, true);
            reveal(dummyexcavator, point44);
            break;
        case 5:
            setActive(a, true);
            if (i == 2) reveal(dummyexcavator5, a);
            break;
        case 7:
            if (i == 2) reveal(dummyexcavator2, eightpoint);
            // This level has two boardings: slot 2 is sent to eightpoint, and slot 3 later
            // switches on carleveleight and is sent there.
            if (i == 3) {
                setActive(carleveleight, true);
                setActive(cabin, true);
                addNavigationTarget(vehicle, carleveleight);
                setActive(dummyfolk, false);
                setActive(liftercontrol, true);
                setActive(vehicle, true);
            }
            break;
        case 8:
            // The marker is switched on outside the slot test, so it appears whichever vehicle is
            // boarded; the swap itself needs slot 2.
            setActive(particlenine, true);
            if (i == 2) reveal(dummyexcavator3, particlenine);
            break;
        case 11:
            setActive(particletwelve, true);
            if (i == 4) reveal(dummymixer12, particletwelve);
            break;
        case 14:
            setActive(particlefifteen, true);
            if (i == 6) reveal(dummyroller15, particlefifteen);
            break;
        case 16:
            setActive(particleseventeen, true);
            if (i == 2) reveal(dummyexcavator17, particleseventeen);
            break;
        case 18:
            setActive(particlenineteen, true);
            if (i == 2) reveal(dummyexcavator19, particlenineteen);
            break;
        default:
            break;
    }

    setActive(DRV_Canvas, true);
    // A null vehicle skips the handover. Otherwise the body stops being kinematic so that physics
    // can move it, and the driving controller and camera are enabled.
    if (vehicle) {
        if (auto* body = vehicle->getComponent<rc::Rigidbody>()) body->isKinematic = false;
        if (auto* drive = vehicle->getComponent<rc::DrivingController>()) drive->setEnabled(true);
        enableCameraConfig(vehicle);
    }
    setActive(slotRef(controllerBtns), true);
}

}  // namespace game
