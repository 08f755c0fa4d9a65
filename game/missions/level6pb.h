#pragma once
// Level6PB: shows the patch progress panel while a working part is in its volume ("Hook",
// "ejectionArea", "FW" or "RW") and hides it when any of them leaves.

#include "platform/core/component.h"

namespace game {

class Level6PB : public rc::Behaviour<Level6PB> {
public:
    static constexpr const char* kTypeName = "Level6PB";
    static void describe(rc::TypeBuilder<Level6PB>&) {}

    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};

}  // namespace game
