/*
 * Keeps the state shared by all collider shapes and tells the physics world when a collider joins,
 * changes, leaves or is destroyed. Setters report through changed(), which stays silent outside
 * the span between onEnable and onDisable. The owning rigid body is looked up on demand and
 * remembered until the scene's structure or the count of bodies made moves on.
 */
#include "platform/physics/collider.h"

#include <fmt/format.h>
#include <atomic>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

// Serials only need to grow: contacts are kept sorted by them so that reports come in the
// order the colliders were made, the same on every run of the same scene.

namespace rc {

namespace {
std::atomic<uint64_t> nextSerial{1};
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .field("center", &Collider::center, &Collider::setCenter)
        .field("layer", &Collider::layer, &Collider::setLayer);
}

Collider::Collider() : serial_(nextSerial++) {}

// The joined flag and the remembered body are left at their defaults: the copy has not joined the
// world yet, and may sit under a different body.
Collider::Collider(const Collider& other)
    : Behaviour<Collider>(other),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      layer_(other.layer_),
      serial_(nextSerial++) {}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    changed();
}

void Collider::setCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    changed();
}

void Collider::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    changed();
}

void Collider::changed() {
    if (!joined_) return;  // not in the world: it is looked at afresh when it joins
    if (PhysicsWorld* w = world()) w->colliderChanged(*this);
}

// The search starts at the collider's own object and goes up, so the nearest body wins. Finding
// none is remembered too, which spares static colliders the walk up their parents.
Rigidbody* Collider::attachedRigidbody() const {
    const uint64_t structure = object().engine().structureVersion();
    const uint64_t made = Rigidbody::madeCount();
    if (structure == bodyStructure_ && made == bodiesMade_) return body_;
    Rigidbody* found = nullptr;
    for (const Object* o = &object(); o && !found; o = o->parent()) found = rigidbodyOn(*o);
    bodyStructure_ = structure;
    bodiesMade_ = made;
    body_ = found;
    return found;
}

// Null when the engine has no physics system; each caller checks for that and then skips the
// report.
PhysicsWorld* Collider::world() const {
    return engine().findSystem<PhysicsWorld>();
}

void Collider::awake() {
    if (layer_ < 0 || layer_ >= kLayerCount) {
        log(LogLevel::Warning, fmt::format("{} on '{}'", typeInfo().name, object().path()),
            fmt::format("layer {} is outside 0..{}; using layer 0", layer_, kLayerCount - 1));
        setLayer(0);
    }
}

void Collider::onEnable() {
    joined_ = true;
    if (PhysicsWorld* w = world()) w->colliderJoined(*this);
}

void Collider::onDisable() {
    // Cleared before the world is told, so a field set from here on no longer reports a change.
    joined_ = false;
    if (PhysicsWorld* w = world()) w->colliderGone(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* w = world()) w->colliderDestroyed(*this);
}

}  // namespace rc
