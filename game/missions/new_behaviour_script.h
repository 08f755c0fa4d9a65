#pragma once
// A script the shared scene may carry that does nothing: left on objects of the scene, it
// must load like any other component.

#include "platform/core/component.h"

namespace game {

class NewBehaviourScript : public rc::Behaviour<NewBehaviourScript> {
public:
    static constexpr const char* kTypeName = "NewBehaviourScript";
    static void describe(rc::TypeBuilder<NewBehaviourScript>&) {}
};

}  // namespace game
