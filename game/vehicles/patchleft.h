#pragma once
// Judges a clearing mission by the mud ("mud") still lying in the level, once a frame:
// none left ends level index 3; 61 or fewer at level index 10 open the parking spot (once);
// 20 or fewer end level index 14.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class patchleft : public rc::Behaviour<patchleft> {
public:
    static constexpr const char* kTypeName = "patchleft";
    static void describe(rc::TypeBuilder<patchleft>& t);

    rc::Ref<rc::Object> parkiing;        ///< the parking spot to reveal
    rc::Ref<rc::Object> vehicle;         ///< carries the navigation HUD
    rc::Ref<rc::Object> level11;         ///< hidden when the parking spot opens (level index 10)
    std::vector<rc::Ref<rc::Object>> a;  ///< the mud still lying, refreshed every frame
    bool park = false;                   ///< the parking spot has been revealed

    void start() override;
    void update() override;

private:
    bool reported_ = false;
};

}  // namespace game
