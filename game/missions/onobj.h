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

/// Shown unless the level index is 5, 6, 7, 8, 16, 18, 21, 22, 23 or 24.
class onobj : public rc::Behaviour<onobj> {
public:
    static constexpr const char* kTypeName = "onobj";
    static void describe(rc::TypeBuilder<onobj>&) {}
    void update() override { object().setActive(!levelIs({5, 6, 7, 8, 16, 18, 21, 22, 23, 24})); }
};

}  // namespace game
