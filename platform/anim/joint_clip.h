#pragma once
// A joint clip: turns a target's local rotation about an axis, at `speed` degrees per second
// times a float parameter of the Animator on the same object (1 forward, -1 backward),
// clamped between minAngle and maxAngle. The target's pose when the clip first runs is the
// pose at `angle` degrees.

#include <string>

#include "platform/anim/fresh.h"
#include "platform/core/component.h"

namespace rc {

class Animator;

class JointClip : public Behaviour<JointClip> {
public:
    static constexpr const char* kTypeName = "JointClip";
    static void describe(TypeBuilder<JointClip>& t);

    Ref<Object> target;                   ///< the turned object; empty: this object
    Vec3 axis{0, 0, 1};                   ///< local axis of the turn
    float speed = 30;                     ///< degrees per second at parameter 1
    std::string parameter = "Direction";  ///< float parameter; empty: always 1
    float minAngle = 0;                   ///< degrees
    float maxAngle = 45;                  ///< degrees
    float angle = 0;                      ///< current angle, degrees; the scene sets the start

    /// One step of `dt` scaled seconds, driven by the Animator.
    void advance(const Animator& animator, float dt);

    void awake() override;

private:
    struct State {
        bool valid = true;
        bool captured = false;
        Quat rest{1, 0, 0, 0};  // the target's rotation at angle 0
    };
    Fresh<State> state_;
};

}  // namespace rc
