#pragma once
// The offer button's half of a rewarded unlock: it tells the reward manager which offer
// was pressed, so the reward that arrives later unlocks that offer's mission.

#include "platform/core/component.h"

namespace game {

class IdSetter : public rc::Behaviour<IdSetter> {
public:
    static constexpr const char* kTypeName = "IdSetter";
    static void describe(rc::TypeBuilder<IdSetter>& t);

    int ID = 0;  ///< this offer button's index

    /// Makes this offer the reward manager's pressed one; nothing without a manager.
    void GetId();
};

}  // namespace game
