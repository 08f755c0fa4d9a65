#pragma once
// A script the shared scene may carry that does nothing: left on objects of the scene, it
// must load like any other component.

#include "platform/core/component.h"

namespace game {

class levelsixnew : public rc::Behaviour<levelsixnew> {
public:
    static constexpr const char* kTypeName = "levelsixnew";
    static void describe(rc::TypeBuilder<levelsixnew>&) {}
};

}  // namespace game
