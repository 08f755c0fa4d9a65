#pragma once
// parklevl24: an arrival spot that ends its level in success when the player's vehicle
// ("Player") arrives. Only the first arrival counts.

#include "platform/core/component.h"

namespace game {

class parklevl24 : public rc::Behaviour<parklevl24> {
public:
    static constexpr const char* kTypeName = "parklevl24";
    static void describe(rc::TypeBuilder<parklevl24>& t);

    void onTriggerEnter(rc::Collider& other) override;

private:
    bool arrived_ = false;
};

}  // namespace game
