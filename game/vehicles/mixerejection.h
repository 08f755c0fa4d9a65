#pragma once
// The concrete mixer's chute: each entry into a small hole ("Ejectmixer2") pours — the
// hole's fill shape grows, the hole closes once its shape had reached scale 10 — and counts
// one pour; 55 pours end the mission. At level index 11 the chute held over the large target
// ("Ejectmixer") keeps pouring until its shape is full, then sends the player on.
//
// Chute child 0 is the pouring effect; a target's child 0 is its fill shape, the large
// target's child 1 its marker.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class Collider;
}

namespace game {

class mixerejection : public rc::Behaviour<mixerejection> {
public:
    static constexpr const char* kTypeName = "mixerejection";
    static void describe(rc::TypeBuilder<mixerejection>& t);

    /// Pours into small holes that end a mixer mission.
    static constexpr int kPoursToFinish = 55;
    /// The level of the large pour.
    static constexpr int kLargePourLevel = 11;

    /// Pours into small holes, shared by every chute; set to 0 when any chute starts.
    static inline rc::ProcessStatic<int> count{0};

    rc::Ref<rc::Object> previousmission;  ///< activated when the large pour is done

    void start() override;
    void update() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

private:
    bool reported_ = false;
};

}  // namespace game
