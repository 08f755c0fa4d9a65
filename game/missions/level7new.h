#pragma once
// A script the shared scene may carry that does nothing: left on objects of the scene, it
// must load like any other component.

#include "platform/core/component.h"

namespace game {

class level7new : public rc::Behaviour<level7new> {
public:
    static constexpr const char* kTypeName = "level7new";
    static void describe(rc::TypeBuilder<level7new>&) {}
};

}  // namespace game
