#pragma once
// A pose clip: while a bool parameter of the Animator on the same object is true, it moves
// one property of a target (local position, scale or Euler angles) from where it was when
// the bool turned true to `value`, linearly over `seconds`, and then holds there. Two pose
// clips on the same target and property: the one whose bool turned true last wins (a panel
// with "enablePanel" and "disablePanel" both set shows the later one). A clip that gets the
// property back after losing it starts again from where the target is.

#include <cstdint>
#include <string>

#include "platform/anim/fresh.h"
#include "platform/core/component.h"

namespace rc {

class Animator;

class PoseClip : public Behaviour<PoseClip> {
public:
    static constexpr const char* kTypeName = "PoseClip";
    static void describe(TypeBuilder<PoseClip>& t);

    enum class Property { LocalPosition, LocalScale, LocalEulerAngles, Invalid };

    Ref<Object> target;                      ///< the moved object; empty: this object
    std::string parameter;                   ///< bool parameter; empty: always on
    std::string property = "localPosition";  ///< localPosition, localScale, localEulerAngles
    Vec3 value{0, 0, 0};                     ///< the pose
    float seconds = 0.5f;                    ///< time to reach it; 0 or less: at once

    Property parsedProperty() const;
    Object& targetObject();
    /// Sequence number of the bool's last rise; 0 while the clip is off.
    uint64_t activation(const Animator& animator) const;
    /// One step of `dt` scaled seconds while this clip is the winner for its property;
    /// `pass` counts the Animator's steps, so a gap shows the clip lost the property.
    void advance(uint64_t activation, uint64_t pass, float dt);

    void awake() override;

private:
    struct State {
        bool valid = true;
        uint64_t activation = 0;
        uint64_t pass = 0;
        bool done = false;
        float elapsed = 0;
        Vec3 fromVec{0, 0, 0};
        Quat fromRot{1, 0, 0, 0};
    };
    Fresh<State> state_;
};

}  // namespace rc
