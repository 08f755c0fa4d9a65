#pragma once
// A level gate without fields: it shows or hides the object it sits on by the level index,
// so that one shared scene serves every mission.
//
// It applies its rule every frame while the object is shown; once it hides its own object
// it no longer runs, so the object stays hidden until something else activates it.

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

/// Shown exactly in level indices 17 and 20.
class onobjjjjj : public rc::Behaviour<onobjjjjj> {
public:
    static constexpr const char* kTypeName = "onobjjjjj";
    static void describe(rc::TypeBuilder<onobjjjjj>&) {}
    void update() override { object().setActive(levelIs({17, 20})); }
};

}  // namespace game
