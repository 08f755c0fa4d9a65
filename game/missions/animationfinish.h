#pragma once
// A script the shared scene may carry that does nothing: left on objects of the scene, it
// must load like any other component.

#include "platform/core/component.h"

namespace game {

class animationfinish : public rc::Behaviour<animationfinish> {
public:
    static constexpr const char* kTypeName = "animationfinish";
    static void describe(rc::TypeBuilder<animationfinish>&) {}
};

}  // namespace game
