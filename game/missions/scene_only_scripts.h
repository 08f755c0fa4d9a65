#pragma once
// Scripts that the scene may carry and that do nothing: left on objects of the shared scene,
// they must load like any other component.

#include "platform/core/component.h"

namespace game {

class NewBehaviourScript : public rc::Behaviour<NewBehaviourScript> {
public:
    static constexpr const char* kTypeName = "NewBehaviourScript";
    static void describe(rc::TypeBuilder<NewBehaviourScript>&) {}
};

class animationfinish : public rc::Behaviour<animationfinish> {
public:
    static constexpr const char* kTypeName = "animationfinish";
    static void describe(rc::TypeBuilder<animationfinish>&) {}
};

class levelsixnew : public rc::Behaviour<levelsixnew> {
public:
    static constexpr const char* kTypeName = "levelsixnew";
    static void describe(rc::TypeBuilder<levelsixnew>&) {}
};

class level7new : public rc::Behaviour<level7new> {
public:
    static constexpr const char* kTypeName = "level7new";
    static void describe(rc::TypeBuilder<level7new>&) {}
};

class CheckpointsCounter : public rc::Behaviour<CheckpointsCounter> {
public:
    static constexpr const char* kTypeName = "CheckpointsCounter";
    static void describe(rc::TypeBuilder<CheckpointsCounter>&) {}
};

}  // namespace game
