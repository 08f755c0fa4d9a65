#pragma once
// controlsenble: reveals a group of controls when the dump truck's rear trigger arrives.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"

namespace game {

class controlsenble : public rc::Behaviour<controlsenble> {
public:
    static constexpr const char* kTypeName = "controlsenble";
    static void describe(rc::TypeBuilder<controlsenble>& t) {
        t.field("controls", &controlsenble::controls);
    }

    rc::Ref<rc::Object> controls;  ///< activated on arrival

    void onTriggerEnter(rc::Collider& other) override {
        if (other.object().name() != "DumperBackTrigger") return;
        if (rc::Object* c = controls.get()) c->setActive(true);
    }
};

}  // namespace game
