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

/// Shown unless the level index is 3, 4, 5 or 15.
class bulldozeroff : public rc::Behaviour<bulldozeroff> {
public:
    static constexpr const char* kTypeName = "bulldozeroff";
    static void describe(rc::TypeBuilder<bulldozeroff>&) {}
    void update() override { object().setActive(!levelIs({3, 4, 5, 15})); }
};

}  // namespace game
