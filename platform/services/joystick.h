#pragma once
// An on-screen stick: two axes in −1..1 that the client's input sets while the player drags
// the handle, read by scripts, and optionally turning a scene object (an excavator's boom or
// bucket) about chosen local Euler axes at a set rate.
//
// Rules:
//  - setAxes clamps to −1..1 (a non-number reads 0); release() and disabling the stick
//    put both axes back to 0, so a stick hidden mid-drag never keeps turning.
//  - Turning: each frame the stick's own offset for each driven Euler axis moves by
//    axis × speed × scaled delta and is clamped to [min, max] degrees; the target's local
//    Euler angle on that axis becomes its value at start plus the offset. Frames in which
//    no driven offset changes write nothing, so other scripts may move the same object.
//  - The axis names are "x", "y", "z" or "none" (or empty). Any other name is reported once
//    on stderr with the object's path and that stick axis turns nothing.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace rc {

class Object;

class Joystick : public Behaviour<Joystick> {
public:
    static constexpr const char* kTypeName = "Joystick";
    static void describe(TypeBuilder<Joystick>& t) {
        t.field("background", &Joystick::background)
            .optional()
            .field("handle", &Joystick::handle)
            .optional()
            .field("target", &Joystick::target)
            .optional()
            .field("horizontalTurns", &Joystick::horizontalTurns)
            .field("verticalTurns", &Joystick::verticalTurns)
            .field("speed", &Joystick::speed)
            .field("horizontalMin", &Joystick::horizontalMin)
            .field("horizontalMax", &Joystick::horizontalMax)
            .field("verticalMin", &Joystick::verticalMin)
            .field("verticalMax", &Joystick::verticalMax)
            .field("horizontal", &Joystick::horizontal)
            .field("vertical", &Joystick::vertical)
            .method("Release", &Joystick::release);
    }

    /// Client input: the handle's offset from the centre as a fraction of the stick's radius.
    void setAxes(float h, float v);
    /// The player lifted the finger.
    void release();
    /// A player can see and grab it: active and enabled, and its background's picture (when
    /// it has one) is on. A stick whose picture is off is hidden and takes no finger.
    bool shown() const;

    /// Degrees the target is turned away from its start pose about an Euler axis (0 x, 1 y,
    /// 2 z) by this stick.
    float offset(int eulerAxis) const { return offset_[eulerAxis]; }

    void update() override;
    void onDisable() override;

    Ref<Object> background;                ///< the stick's base image object (drawn by the client)
    Ref<Object> handle;                    ///< the handle image object (drawn at the axes' offset)
    Ref<Object> target;                    ///< what the stick turns; nothing when empty
    std::string horizontalTurns = "none";  ///< local Euler axis the horizontal axis turns
    std::string verticalTurns = "none";    ///< local Euler axis the vertical axis turns
    float speed = 30;  ///< degrees per second at full deflection; negative inverts
    float horizontalMin = -45, horizontalMax = 45;  ///< limits of the horizontal turn, degrees
    float verticalMin = -45, verticalMax = 45;      ///< limits of the vertical turn, degrees

    float horizontal = 0;  ///< −1 (left) .. 1 (right)
    float vertical = 0;    ///< −1 (down) .. 1 (up)

private:
    int resolveAxis(const std::string& name, const char* field) const;
    void resolveAxes();
    void captureBase();

    std::string hName_ = "none", vName_ = "none";  // the names hAxis_, vAxis_ came from
    int hAxis_ = -1, vAxis_ = -1;                  // Euler axis index, −1 for none
    Vec3 offset_{0, 0, 0};
    Vec3 base_{0, 0, 0};
    Object* baseOf_ = nullptr;  // the target base_ was read from; re-read if it changes
};

}  // namespace rc
