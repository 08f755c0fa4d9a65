#pragma once
// A level gate without fields: it shows or hides the object it sits on by the level index,
// so that one shared scene serves every mission.
//
// It decides once, before its first frame.

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

/// Shown exactly in level indices 22 and 23 (decided at the level's start).
class objectonnnn : public rc::Behaviour<objectonnnn> {
public:
    static constexpr const char* kTypeName = "objectonnnn";
    static void describe(rc::TypeBuilder<objectonnnn>&) {}
    void start() override { object().setActive(levelIs({22, 23})); }
};

}  // namespace game
