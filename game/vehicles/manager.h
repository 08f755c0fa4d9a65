#pragma once
// The road-patch progress holder of a level: its direct children are the patches, the patch
// triggers add to `patchesDone` and redraw the bar, and at 99 % the mission ends — except at
// level index 9, where the holder reveals the parking spot and the mission ends there.

#include <string>
#include <vector>

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class Image;
}

namespace game {

class Manager : public rc::Behaviour<Manager> {
public:
    static constexpr const char* kTypeName = "Manager";
    static void describe(rc::TypeBuilder<Manager>& t);

    /// The holder of the running level, set before its first frame; null without one.
    static inline SingletonHandle<Manager>& instance = singletonHandle<Manager>;
    /// The level whose holder sends the player to the garage instead of ending the mission.
    static constexpr int kParkingLevel = 9;

    std::string afterMat;            ///< material name of a finished patch
    float totalPatches = 0;          ///< direct children counted at start
    float patchesDone = 0;           ///< patches marked done
    rc::Ref<rc::Image> progressBar;  ///< fill = done / total; parent is the panel
    rc::Ref<rc::Object> quad;        ///< target marker (level index 9)
    rc::Ref<rc::Object> vehicle;     ///< carries the navigation HUD
    rc::Ref<rc::Object> parking;     ///< parking spot revealed at level index 9
    std::vector<rc::Ref<rc::Object>> patches;
    bool areaCompleted = false;  ///< 99 % of the patches are done
    bool flag = false;           ///< the completion has been handled

    /// Adds one finished patch and redraws the bar.
    void countPatch();

    void start() override;
    void update() override;
};

}  // namespace game
