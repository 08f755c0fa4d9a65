#pragma once
// controlswitinginpark: the park point where the dump truck (level index 6) or the forklift
// (level index 7) ends its stage and the excavator comes back. The hand-back happens once:
// the point destroys itself. It also keeps the excavator's navigation HUD off throughout
// level 6 and on everywhere else.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class controlswitinginpark : public rc::Behaviour<controlswitinginpark> {
public:
    static constexpr const char* kTypeName = "controlswitinginpark";
    static void describe(rc::TypeBuilder<controlswitinginpark>& t);

    rc::Ref<rc::Object> dimmingpanel;   ///< full-screen dimming panel
    rc::Ref<rc::Object> excavtororigl;  ///< the working excavator
    rc::Ref<rc::Object> excavtordummy;  ///< its dummy
    rc::Ref<rc::Object> orignldumper;   ///< the working dump truck
    rc::Ref<rc::Object> dummydumper;    ///< its dummy
    rc::Ref<rc::Object> posexcavator;   ///< level 6: where the excavator starts
    rc::Ref<rc::Object> left, right;    ///< steering buttons of the control canvas
    rc::Ref<rc::Object> folkcontrols;   ///< level 7: the forklift's lift controls

    void start() override;
    void update() override;
    void onTriggerEnter(rc::Collider& other) override;

private:
    void handBack();
    bool handedBack_ = false;
};

}  // namespace game
