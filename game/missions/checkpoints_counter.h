#pragma once
// A script the shared scene may carry that does nothing: left on objects of the scene, it
// must load like any other component.

#include "platform/core/component.h"

namespace game {

class CheckpointsCounter : public rc::Behaviour<CheckpointsCounter> {
public:
    static constexpr const char* kTypeName = "CheckpointsCounter";
    static void describe(rc::TypeBuilder<CheckpointsCounter>&) {}
};

}  // namespace game
