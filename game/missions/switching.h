#pragma once
// switching: counts the cubes pushed into its volume. Ten cubes end the level-4 clearing
// stage (the bulldozer is sent to its garage) or win level index 15.
//
// The two counters are process-wide and shared by every switching of a level. They start
// again from 0 with each play of a level (a restart, or coming back from the menu), so every
// play needs its own ten cubes: the first switching woken in a freshly built scene resets
// them.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace game {

class switching : public rc::Behaviour<switching> {
public:
    static constexpr const char* kTypeName = "switching";
    static void describe(rc::TypeBuilder<switching>& t);

    /// Cubes needed to end the stage or win.
    static constexpr int kCubes = 10;

    static inline rc::ProcessStatic<int> count{0};   ///< cubes counted in level index 4
    static inline rc::ProcessStatic<int> count2{0};  ///< cubes counted in level index 15

    rc::Ref<rc::Object> parking;   ///< level 4: the garage marker
    rc::Ref<rc::Object> thisobj;   ///< level 4: the clearing stage's object, destroyed at its end
    rc::Ref<rc::Object> buldozer;  ///< level 4: receives the garage target
    rc::Ref<rc::Object> arrow;     ///< level 4: the clearing stage's guide arrow

    void awake() override;
    void update() override;
    void onTriggerEnter(rc::Collider& other) override;

private:
    /// The topmost object of the scene the counters belong to; a different (or freed) one
    /// means a new play.
    static inline rc::ProcessStatic<rc::Ref<rc::Object>> countedScene_;
    bool won_ = false;
};

}  // namespace game
