/*
 * Runs the digging work of an excavator bucket: take a load, carry it to the drop zone, and let
 * the number of drops advance the level. onTriggerEnter() finds the row for the current level and
 * calls pickUp() or drop() depending on `gravel`, which is true while the bucket is full. drop()
 * hands the count so far to stageStep(), which grows heaps, shows rocks, starts an interlude or
 * reports success. The interludes are chains of delayed calls made by method name.
 */
#include "game/missions/newexcavator.h"

#include "game/common/scene_ops.h"
#include "game/common/singletons.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/tween_system.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"

namespace game {

namespace {
constexpr size_t kDustChild = 1;
constexpr float kTurnSeconds = 0.5f;
constexpr float kHeapSeconds = 1.0f;
constexpr float kDimSeconds = 1.0f;  // level 6: from the hand-over to the screen back up
// The two poses differ only in the third component, from -60 to 73, so the bucket swings about one
// axis by 133 in kTurnSeconds.
const rc::Vec3 kLoadedPose{7.999995f, -1.0f, -60.0f};
const rc::Vec3 kEmptiedPose{7.999995f, -1.0f, 73.0f};
}  // namespace

// One row per excavator level: its drop zone, its counter, and which bucket child shows a
// load of "gravell" (and of "mud", where mud is a load at all).
struct newexcavator::LevelParams {
    int level;
    // Pointers to members, not to objects: one static table serves every instance, and dropZone()
    // and counter() apply the pointer to `this`.
    rc::Ref<rc::Object> newexcavator::*zone;
    int newexcavator::*count;
    // Index of the child of this object that pickUp() shows and drop() hides.
    int gravelLoad;
    int mudLoad;  // -1: "mud" is no pick-up in this level
};

void newexcavator::describe(rc::TypeBuilder<newexcavator>& t) {
    t.field("gravel", &newexcavator::gravel)
        .field("countsix", &newexcavator::countsix)
        .field("countseven", &newexcavator::countseven)
        .field("counteightr", &newexcavator::counteightr)
        .field("countnine", &newexcavator::countnine)
        .field("count17", &newexcavator::count17)
        .field("count20", &newexcavator::count20)
        .field("count21", &newexcavator::count21);
    // Each level wires only the references its own stages use.
    t.field("detector", &newexcavator::detector)
        .optional()
        .field("detecctorseven", &newexcavator::detecctorseven)
        .optional()
        .field("detecctoreight", &newexcavator::detecctoreight)
        .optional()
        .field("detecctornine", &newexcavator::detecctornine)
        .optional()
        .field("detecctor17", &newexcavator::detecctor17)
        .optional()
        .field("detecctor20", &newexcavator::detecctor20)
        .optional()
        .field("detecctor21", &newexcavator::detecctor21)
        .optional()
        .field("left", &newexcavator::left)
        .optional()
        .field("right", &newexcavator::right)
        .optional()
        .field("ThirdPerson", &newexcavator::ThirdPerson)
        .optional()
        .field("TPSCAM", &newexcavator::TPSCAM)
        .optional()
        .field("tpscanvas", &newexcavator::tpscanvas)
        .optional()
        .field("drvcanvas", &newexcavator::drvcanvas)
        .optional()
        .field("DRVCAN", &newexcavator::DRVCAN)
        .optional()
        .field("excacvator", &newexcavator::excacvator)
        .optional()
        .field("dummyexcav", &newexcavator::dummyexcav)
        .optional()
        .field("dumperorignl", &newexcavator::dumperorignl)
        .optional()
        .field("thismission", &newexcavator::thismission)
        .optional()
        .field("newmissionlevelseven", &newexcavator::newmissionlevelseven)
        .optional()
        .field("mud7", &newexcavator::mud7)
        .optional()
        .field("mud", &newexcavator::mud)
        .optional()
        .field("folklifter", &newexcavator::folklifter)
        .optional()
        .field("carlevel8", &newexcavator::carlevel8)
        .optional()
        .field("lvlcurrnt", &newexcavator::lvlcurrnt)
        .optional()
        .field("cameraanim", &newexcavator::cameraanim)
        .optional()
        .field("nextmission", &newexcavator::nextmission)
        .optional()
        .field("dimingpanel", &newexcavator::dimingpanel)
        .optional()
        .field("rock1", &newexcavator::rock1)
        .optional()
        .field("rock2", &newexcavator::rock2)
        .optional()
        .field("rock3", &newexcavator::rock3)
        .optional()
        .field("rock4", &newexcavator::rock4)
        .optional()
        .field("rock117", &newexcavator::rock117)
        .optional()
        .field("rock217", &newexcavator::rock217)
        .optional()
        .field("rock317", &newexcavator::rock317)
        .optional()
        .field("wastebag1", &newexcavator::wastebag1)
        .optional()
        .field("wastebag2", &newexcavator::wastebag2)
        .optional()
        .field("nextmission17", &newexcavator::nextmission17)
        .optional()
        .field("cam17", &newexcavator::cam17)
        .optional();
    // These strings must match the names passed to invoke(), since the delayed steps are requested
    // by name.
    t.method("animations", &newexcavator::animations)
        .method("comeoutVehicle", &newexcavator::comeoutVehicle)
        .method("nextmission17func", &newexcavator::nextmission17func)
        .method("nextmission17func2", &newexcavator::nextmission17func2)
        .method("disableDimPanel", &newexcavator::disableDimPanel);
}

// Returns the row for a level index, or nullptr for a level without excavator work, in which case
// contacts are ignored. The numbers in the counter names run one ahead of the index: index 5 uses
// countsix and index 16 uses count17.
const newexcavator::LevelParams* newexcavator::paramsFor(int level) {
    static const LevelParams table[] = {
        {5, &newexcavator::detector, &newexcavator::countsix, 0, -1},
        {6, &newexcavator::detecctorseven, &newexcavator::countseven, 2, -1},
        {7, &newexcavator::detecctoreight, &newexcavator::counteightr, 2, -1},
        {8, &newexcavator::detecctornine, &newexcavator::countnine, 3, -1},
        {16, &newexcavator::detecctor17, &newexcavator::count17, 4, 5},
        {19, &newexcavator::detecctor20, &newexcavator::count20, 2, -1},
        {20, &newexcavator::detecctor21, &newexcavator::count21, 2, -1},
    };
    for (const LevelParams& p : table)
        if (p.level == level) return &p;
    return nullptr;
}

// Null when the scene left this level's zone reference empty.
rc::Object* newexcavator::dropZone(const LevelParams& p) const {
    return (this->*p.zone).get();
}

// Returns a reference, so the increment in drop() lands in the member that the row selects.
int& newexcavator::counter(const LevelParams& p) {
    return this->*p.count;
}

void newexcavator::start() {
    // Cleared at each start; within this code it becomes true only at the third drop of level
    // index 6.
    Level7mudonoff = false;
    const int level = currentLevel();
    if (level == 7 || level == 8 || level == 16) {
        showControl(left);
        showControl(right);
    }
}

void newexcavator::onTriggerEnter(rc::Collider& other) {
    const LevelParams* p = paramsFor(currentLevel());
    if (!p) return;
    rc::Object& touched = other.object();

    // A full bucket takes no second load: further piles are left untouched until the drop clears
    // `gravel`.
    if (!gravel) {
        // -1 means the touched object is no load. In level index 16 a "gravell" contact gives
        // child 4 and a "mud" contact child 5; in the other rows mudLoad is -1, so "mud" leaves
        // the value at -1.
        int load = -1;
        if (touched.compareTag("gravell"))
            load = p->gravelLoad;
        else if (p->mudLoad >= 0 && touched.compareTag("mud"))
            load = p->mudLoad;
        if (load >= 0) pickUp(touched, *p, static_cast<size_t>(load));
    }
    // A pick-up sets `gravel`, but the picked-up object is no drop zone, so one contact
    // never does both.
    if (touched.compareTag("detector") && gravel) drop(touched, *p);
}

// Switching the load object off keeps it from being picked up twice. The drop zone is activated
// here, once there is something to drop. An absent zone or child is skipped, but the bucket still
// counts as full.
void newexcavator::pickUp(rc::Object& load, const LevelParams& p, size_t loadChild) {
    load.setActive(false);
    if (p.level == 5) playDust();
    rc::tweenLocalRotation(engine(), object(), kLoadedPose, kTurnSeconds);
    if (rc::Object* zone = dropZone(p)) zone->setActive(true);
    if (rc::Object* shown = childAt(&object(), loadChild)) shown->setActive(true);
    gravel = true;
}

// Which load was carried is not recorded, so both possible children are hidden: 4 and 5 in level
// index 16, and only the gravel child where mudLoad is -1. Hiding one that is already hidden
// changes nothing.
void newexcavator::drop(rc::Object& zone, const LevelParams& p) {
    gravel = false;
    if (p.level != 16) playDust();
    for (int load : {p.gravelLoad, p.mudLoad})
        if (load >= 0)
            if (rc::Object* shown = childAt(&object(), static_cast<size_t>(load)))
                shown->setActive(false);
    rc::tweenLocalRotation(engine(), object(), kEmptiedPose, kTurnSeconds);
    int& count = counter(p);
    // The stage sees the count before this drop, so the first drop arrives as 0 and the third as
    // 2. Incrementing earlier would shift every threshold in stageStep() by one.
    stageStep(p.level, count, zone);
    count += 1;
}

// The child is activated before Play() is called. It is not switched off again here, so later
// calls just play it on the active object.
void newexcavator::playDust() {
    rc::Object* dust = childAt(&object(), kDustChild);
    if (!dust) return;
    dust->setActive(true);
    if (auto* particles = dust->getComponent<rc::ParticleSystem>()) particles->Play();
}

// Scales child 0 of the drop zone over kHeapSeconds. The values are the target scale itself, not a
// factor on the present one, so the result does not depend on earlier drops.
void newexcavator::growHeap(rc::Object& zone, float x, float y, float z) {
    if (rc::Object* heap = childAt(&zone, 0))
        rc::tweenLocalScale(engine(), *heap, rc::Vec3(x, y, z), kHeapSeconds);
}

// `c` is the number of drops already counted in this level, passed by value. Values without a
// branch do nothing, so drops beyond the last stage have no further effect here.
void newexcavator::stageStep(int level, int c, rc::Object& zone) {
    switch (level) {
        case 5:
            // The fourth drop wins; the first three change nothing else.
            if (c == 3) reportSuccess();
            break;
        case 6:
        case 19:
            // Level 19 grows the same three heaps as level 6 and wins on the third.
            if (c == 0)
                growHeap(zone, 100.8f, 68.9f, 64.2f);
            else if (c == 1)
                growHeap(zone, 129.7857f, 126.4605f, 76.69293f);
            else if (c == 2 && level == 19) {
                // Success is reported as soon as the heap starts growing, without waiting for the
                // tween to end.
                growHeap(zone, 162.6776f, 183.7242f, 77.21703f);
                reportSuccess();
            } else if (c == 2) {
                // The third drop of level index 6 reports no success: the level goes on with the
                // dump truck, which levelSixHandOver() brings in.
                setActive(newmissionlevelseven, true);
                Level7mudonoff = true;
                growHeap(zone, 162.6776f, 183.7242f, 77.21703f);
                setActive(dimingpanel, true);
                setActive(mud7, true);
                addNavigationTarget(dumperorignl, newmissionlevelseven);
                levelSixHandOver();
            }
            break;
        case 7:
            // The second drop (c == 1) starts the accident and leaves the counter at 2.
            // comeoutVehicle() adds one more, making 3, so the next drop after it arrives as c ==
            // 3 and wins. No drop arrives as 2 once that step has run.
            if (c == 1)
                accidentEpisode();
            else if (c == 3)
                reportSuccess();
            break;
        case 8:
            // Four drops show four rocks one by one, and the fourth also wins.
            if (c == 0)
                setActive(rock1, true);
            else if (c == 1)
                setActive(rock2, true);
            else if (c == 2)
                setActive(rock3, true);
            else if (c == 3) {
                setActive(rock4, true);
                reportSuccess();
            }
            break;
        case 16:
            // Five drops: three show rocks, two show waste bags. The count alone decides the
            // stage, not whether gravel or mud was dropped.
            if (c == 0)
                setActive(rock117, true);
            else if (c == 1)
                setActive(rock217, true);
            else if (c == 2) {
                showHint("someonethrough cement bags on road GO and load it to dumper", 5);
                setActive(rock317, true);
                // The interlude starts 1 s after the third drop, and the bucket's count stays at 3
                // until the next drop.
                invoke("nextmission17func", 1);
            } else if (c == 3)
                setActive(wastebag1, true);
            else if (c == 4) {
                setActive(wastebag2, true);
                reportSuccess();
            }
            break;
        case 20:
            // Three drops grow one heap in steps, as in level index 19 but to other scales, and
            // the third wins.
            if (c == 0)
                growHeap(zone, 75.8f, 20.9f, 75.2f);
            else if (c == 1)
                growHeap(zone, 150.7857f, 35.4605f, 150.69293f);
            else if (c == 2) {
                growHeap(zone, 200.6776f, 55.7242f, 200.21703f);
                reportSuccess();
            }
            break;
        default:
            break;
    }
}

// The excavator stage of level 6 is over: the dump truck takes over. No boarding follows
// (the player is handed the truck directly), so the dimming panel the third drop shows is
// taken down a second later, as a boarding would: left up, it would cover the controls.
void newexcavator::levelSixHandOver() {
    addNavigationTarget(dumperorignl, newmissionlevelseven);
    setActive(thismission, false);
    setActive(dummyexcav, true);
    setActive(dumperorignl, true);
    setActive(excacvator, false);
    setActive(newmissionlevelseven, true);
    // The collider of `mud` is switched on only now, with the truck in play.
    enableCollider(mud, true);
    if (rc::Canvas* canvas = DRVCAN.get()) canvas->sortingOrder = 2;
    // stageStep() raised the dimming panel just before this call, so it stays up for kDimSeconds
    // in total.
    invoke("disableDimPanel", kDimSeconds);
}

void newexcavator::disableDimPanel() {
    setActive(dimingpanel, false);
}

// Starts a chain of delayed calls: animations() after 3 s and comeoutVehicle() 0.5 s later, so the
// walker appears 3.5 s after the second drop. The collider of `mud` is off for that time and comes
// back in comeoutVehicle().
void newexcavator::accidentEpisode() {
    setActive(carlevel8, true);
    setActive(lvlcurrnt, false);
    addNavigationTarget(folklifter, carlevel8);
    enableCollider(mud, false);
    showHint("An accident occur near School  get in Folklifter and clear the road", 5);
    setActive(cameraanim, true);
    invoke("animations", 3);
}

// The panel is up for the half second before the swap, so the change from excavator to walker
// begins behind a dimmed screen.
void newexcavator::animations() {
    invoke("comeoutVehicle", 0.5f);
    setActive(dimingpanel, true);
}

// The walker climbs out of the excavator and heads for the forklift.
void newexcavator::comeoutVehicle() {
    setActive(nextmission, true);
    setActive(drvcanvas, false);
    setActive(ThirdPerson, true);
    setActive(TPSCAM, true);
    setActive(excacvator, false);
    setActive(dimingpanel, false);
    // The first child of the walker's canvas is switched on separately, because activating the
    // canvas below does not change a child's own active state.
    if (rc::Object* canvas = tpscanvas.get())
        if (rc::Object* controls = childAt(canvas, 0)) controls->setActive(true);
    setActive(cameraanim, false);
    enableCollider(mud, true);
    setActive(tpscanvas, true);
    // Takes the counter from 2 to 3, the value stageStep() expects for the winning drop in level
    // index 7. Without it that drop would arrive as 2 and match no branch.
    counteightr += 1;
}

// Puts the excavator and its controls away for 6 s while the objects of the next task are shown.
void newexcavator::nextmission17func() {
    setActive(drvcanvas, false);
    setActive(excacvator, false);
    setActive(nextmission17, true);
    invoke("nextmission17func2", 6);
}

// Runs 7 s after the third drop (1 s plus 6 s) and gives the excavator back with its controls.
// `nextmission17` stays active, because the two waste bag stages still follow.
void newexcavator::nextmission17func2() {
    setActive(drvcanvas, true);
    setActive(cam17, false);
    setActive(excacvator, true);
}

}  // namespace game
