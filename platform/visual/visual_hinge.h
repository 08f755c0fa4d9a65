#pragma once
// Where a part's look turns about another hinge than its object does. A joint clip may turn
// an object about an axis through its own origin, which the game's volumes and loads rely
// on; the look of the object and of everything under it is then drawn turned by the same
// angle about `hingeAxis` through `pivot` instead (a dump bed tipping about its rear edge,
// a bucket curling about its pin). Data only: the client applies it, nothing else moves.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rc {

class VisualHinge : public Behaviour<VisualHinge> {
public:
    static constexpr const char* kTypeName = "VisualHinge";
    static void describe(TypeBuilder<VisualHinge>& t);

    Vec3 jointAxis{0, 0, 1};  ///< the local axis the object's own joint turns about
    Vec3 hingeAxis{1, 0, 0};  ///< the axis the look turns about instead (in the parent's frame)
    Vec3 pivot{0, 0, 0};      ///< where that axis passes, in the object's rest frame

    /// The object's joint angle in degrees (signed, -180..180) about jointAxis in `rotation`.
    float jointAngle(Quat rotation) const;
    /// The local matrix the look is drawn with in place of the object's own: its position,
    /// the joint angle turned about the hinge and its scale.
    Mat4 lookMatrix(Vec3 position, Quat rotation, Vec3 scale) const;
};

}  // namespace rc
