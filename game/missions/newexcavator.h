#pragma once
// newexcavator: the excavator bucket of the load-and-dump missions (level indices 5, 6, 7,
// 8, 16, 19 and 20). An empty bucket picks up a load by touching a pick-up object, a loaded
// one empties it at the level's drop zone, and each drop advances the level's load counter.
// The counter's value picks the stage: the heap grows, markers appear, hints show, level 6
// hands the player to the dump truck, level 7 plays the accident and sends the walker to
// the forklift, level 16 plays its cement-bag interlude, and the last drop wins the level.
//
// The bucket's children: 1 is the dust effect, 0, 2, 3, 4 and 5 are the loads. A drop
// zone's child 0 is its heap.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class Canvas;
}

namespace game {

class newexcavator : public rc::Behaviour<newexcavator> {
public:
    static constexpr const char* kTypeName = "newexcavator";
    static void describe(rc::TypeBuilder<newexcavator>& t);

    /// Set when the level-6 hand-over starts; false again at every level start. The level-6
    /// mud objects show while it is set.
    static inline rc::ProcessStatic<bool> Level7mudonoff{false};

    bool gravel = false;  ///< the bucket carries a load

    // Load counters of level indices 5, 6, 7, 8, 16, 19 and 20.
    int countsix = 0;
    int countseven = 0;
    int counteightr = 0;
    int countnine = 0;
    int count17 = 0;
    int count20 = 0;
    int count21 = 0;

    // Drop zones of the same levels, activated while the bucket is loaded.
    rc::Ref<rc::Object> detector;
    rc::Ref<rc::Object> detecctorseven;
    rc::Ref<rc::Object> detecctoreight;
    rc::Ref<rc::Object> detecctornine;
    rc::Ref<rc::Object> detecctor17;
    rc::Ref<rc::Object> detecctor20;
    rc::Ref<rc::Object> detecctor21;

    rc::Ref<rc::Object> left, right;   ///< steering buttons of the control canvas
    rc::Ref<rc::Object> ThirdPerson;   ///< the walker
    rc::Ref<rc::Object> TPSCAM;        ///< the walker's camera
    rc::Ref<rc::Object> tpscanvas;     ///< the walker's control canvas (child 0: its controls)
    rc::Ref<rc::Object> drvcanvas;     ///< the common driving controls
    rc::Ref<rc::Canvas> DRVCAN;        ///< drawn at sorting order 2 after the level-6 hand-over
    rc::Ref<rc::Object> excacvator;    ///< the working excavator
    rc::Ref<rc::Object> dummyexcav;    ///< its dummy
    rc::Ref<rc::Object> dumperorignl;  ///< level 6: the working dump truck
    rc::Ref<rc::Object> thismission;   ///< level 6: the excavator stage's objects
    rc::Ref<rc::Object> newmissionlevelseven;  ///< level 6: the dump-truck stage's target
    rc::Ref<rc::Object> mud7;                  ///< level 6: mud shown at the hand-over
    rc::Ref<rc::Object> mud;                   ///< its collider is off during the level-7 episode
    rc::Ref<rc::Object> folklifter;            ///< level 7: gets the accident target
    rc::Ref<rc::Object> carlevel8;             ///< level 7: the accident marker
    rc::Ref<rc::Object> lvlcurrnt;             ///< level 7: the excavator stage's objects
    rc::Ref<rc::Object> cameraanim;            ///< level 7: the camera that shows the accident
    rc::Ref<rc::Object> nextmission;           ///< level 7: the forklift stage's objects
    rc::Ref<rc::Object> dimingpanel;           ///< full-screen dimming panel
    rc::Ref<rc::Object> rock1, rock2, rock3, rock4;  ///< level 8: rock piles
    rc::Ref<rc::Object> rock117, rock217, rock317;   ///< level 16: piles
    rc::Ref<rc::Object> wastebag1, wastebag2;        ///< level 16: waste bags
    rc::Ref<rc::Object> nextmission17;               ///< level 16: the interlude's objects
    rc::Ref<rc::Object> cam17;                       ///< level 16: the interlude's camera

    void start() override;
    void onTriggerEnter(rc::Collider& other) override;

    // Delayed calls by name.
    void animations();
    void comeoutVehicle();
    void nextmission17func();
    void nextmission17func2();
    /// Level 6: the dump truck has taken over; the screen comes back up.
    void disableDimPanel();

private:
    struct LevelParams;
    static const LevelParams* paramsFor(int level);
    rc::Object* dropZone(const LevelParams& p) const;
    int& counter(const LevelParams& p);
    void pickUp(rc::Object& load, const LevelParams& p, size_t loadChild);
    void drop(rc::Object& zone, const LevelParams& p);
    void stageStep(int level, int c, rc::Object& zone);
    void growHeap(rc::Object& zone, float x, float y, float z);
    void playDust();
    void levelSixHandOver();
    void accidentEpisode();
};

}  // namespace game
