#pragma once
// Judges the concrete clearing mission (level index 12) by the spilled concrete
// ("Ejectmixer2") still lying: at 19 or fewer the parking spot opens and this counter
// hides itself.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class patchleftlevel13 : public rc::Behaviour<patchleftlevel13> {
public:
    static constexpr const char* kTypeName = "patchleftlevel13";
    static void describe(rc::TypeBuilder<patchleftlevel13>& t);

    rc::Ref<rc::Object> parkiing;        ///< the parking spot to reveal
    rc::Ref<rc::Object> vehicle;         ///< carries the navigation HUD
    std::vector<rc::Ref<rc::Object>> a;  ///< the pieces still lying, refreshed every frame
    bool park = false;                   ///< the parking spot has been revealed

    void start() override;
    void update() override;
};

}  // namespace game
