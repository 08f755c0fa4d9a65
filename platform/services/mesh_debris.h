#pragma once
// The flying pieces of a shattered object: a group object whose children fly apart under
// gravity and spin in scaled time, and which destroys itself after its lifetime. Created by
// MeshExplosion; a paused game (time scale 0) freezes the pieces in the air.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rc {

class MeshDebris : public Behaviour<MeshDebris> {
public:
    static constexpr const char* kTypeName = "MeshDebris";
    static void describe(TypeBuilder<MeshDebris>& t) {
        t.field("lifetime", &MeshDebris::lifetime)
            .field("gravity", &MeshDebris::gravity)
            .field("spin", &MeshDebris::spin)
            .field("age", &MeshDebris::age);
    }

    /// Gives child `index` of this object a starting velocity (metres per second, world).
    void setVelocity(size_t index, Vec3 velocity);
    Vec3 velocity(size_t index) const {
        return index < velocities_.size() ? velocities_[index] : Vec3{0, 0, 0};
    }

    void update() override;

    float lifetime = 2;     ///< scaled seconds before the pieces vanish
    float gravity = 9.81f;  ///< metres per second², pulling along world −y
    float spin = 360;       ///< degrees per second each piece tumbles
    float age = 0;          ///< scaled seconds since the burst

private:
    std::vector<Vec3> velocities_;
    bool ended_ = false;
};

}  // namespace rc
