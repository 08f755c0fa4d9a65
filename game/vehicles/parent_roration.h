#pragma once
// The excavator's arm swing: two held buttons turn the arm's base about the vertical axis
// toward +20 degrees (right) or -20 degrees (left); released, it comes back to 0 at the
// same rate. The rotation written is always (0, angle, 0).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class parentRoration : public rc::Behaviour<parentRoration> {
public:
    static constexpr const char* kTypeName = "parentRoration";
    static void describe(rc::TypeBuilder<parentRoration>& t);

    /// Furthest swing either way, degrees.
    static constexpr float kLimit = 20.0f;

    rc::Ref<rc::Object> parent;  ///< the arm's turning base
    float speed = 1;             ///< swing rate factor: 5 x speed degrees per second
    float angle = 0;             ///< current swing, degrees, within [-20, 20]
    bool rightFlag = false;      ///< the right-turn button is held
    bool leftFlag = false;       ///< the left-turn button is held

    void RightTurn_Pressed() { rightFlag = true; }
    void RightTurn_Released() { rightFlag = false; }
    void LeftTurn_Pressed() { leftFlag = true; }
    void LeftTurn_Released() { leftFlag = false; }

    void start() override;
    void update() override;

private:
    void apply();

    // What apply() wrote last: writing the same angle again to a base whose rotation still
    // reads as written changes nothing, and is skipped.
    bool wrote_ = false;
    float wroteAngle_ = 0;
    rc::Quat wroteRotation_{1, 0, 0, 0};
    rc::Vec3 wroteEuler_{0, 0, 0};
};

}  // namespace game
