#pragma once
// The shape a scene object collides or overlaps with. The concrete shapes (box, sphere,
// capsule, mesh) derive from Collider; the contact reports only need the base.
//
// A collider takes part in contacts while it is active and enabled and not destroyed.
// Disabling it, deactivating its object or destroying it ends its contacts: the other party
// hears the exit at the next fixed step, the collider's own side hears nothing more.
// Colliders on the same object or under the same rigid body never pair, so a vehicle's
// parts stay quiet among themselves.

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rc {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour<Collider> {
public:
    static constexpr const char* kTypeName = "Collider";
    static void describe(TypeBuilder<Collider>& t);

    static constexpr int kLayerCount = 32;  ///< layers are 0..31

    Collider();
    /// A copy (instantiate) is a new party in contacts: it gets its own serial.
    Collider(const Collider& other);

    // The fields are written through setters so that the physics hears of every change
    // and looks only at colliders that changed or moved.
    /// Reports overlaps (onTrigger*) instead of collisions.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// Metres, in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    /// Collision layer 0..31, filtered by the world's layer matrix.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The rigid body on this collider's object or on its nearest ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// True while the collider can be in a contact: active, enabled, not destroyed.
    bool participates() const { return isActiveAndEnabled() && !isDestroyed(); }
    /// A number that orders colliders by creation; contacts are reported in this order.
    uint64_t serial() const { return serial_; }

    /// Reports a layer outside 0..31 with the object's path and uses layer 0.
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// A field of the collider's shape took a new value: the physics looks at it again at
    /// its next step.
    void changed();

private:
    PhysicsWorld* world() const;
    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};
    int layer_ = 0;
    bool joined_ = false;  // the world knows it (enabled, between onEnable and onDisable)
    uint64_t serial_;
    // attachedRigidbody as last found: good while the engine's structure version (objects
    // and components made or destroyed, parents changed) and the count of rigid bodies
    // made are what they were: then the chain of parents is the same, no body on it went
    // away (a destroyed one would have moved the version before it could be freed) and
    // none came. Contact filtering and dispatch ask for it for every pair at every step.
    mutable uint64_t bodyStructure_ = ~uint64_t{0};
    mutable uint64_t bodiesMade_ = 0;
    mutable Rigidbody* body_ = nullptr;
};

}  // namespace rc
