#pragma once
// The asphalt spray that follows a pouring chute ("ejectionArea") while it is over this
// volume.

#include "game/vehicles/tool_support.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"

namespace game {

class AsphaltEnabling : public rc::Behaviour<AsphaltEnabling> {
public:
    static constexpr const char* kTypeName = "AsphaltEnabling";
    static void describe(rc::TypeBuilder<AsphaltEnabling>& t) {
        t.field("asphaltParticles", &AsphaltEnabling::asphaltParticles).optional();
    }

    rc::Ref<rc::Object> asphaltParticles;  ///< the asphalt spray effect

    void onTriggerEnter(rc::Collider& other) override {
        if (other.object().name() == "ejectionArea") setActive(asphaltParticles, true);
    }
    void onTriggerExit(rc::Collider& other) override {
        if (other.object().name() == "ejectionArea") setActive(asphaltParticles, false);
    }
};

}  // namespace game
