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
    t.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("layer", &Collider::layer);
}

Collider::Collider() : serial_(nextSerial++) {}

Collider::Collider(const Collider& other)
    : Behaviour<Collider>(other),
      isTrigger(other.isTrigger),
      center(other.center),
      layer(other.layer),
      serial_(nextSerial++) {}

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

PhysicsWorld* Collider::world() const {
    return engine().findSystem<PhysicsWorld>();
}

void Collider::awake() {
    if (layer < 0 || layer >= kLayerCount) {
        log(LogLevel::Warning, fmt::format("{} on '{}'", typeInfo().name, object().path()),
            fmt::format("layer {} is outside 0..{}; using layer 0", layer, kLayerCount - 1));
        layer = 0;
    }
}

void Collider::onEnable() {
    if (PhysicsWorld* w = world()) w->colliderJoined(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = world()) w->colliderGone(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* w = world()) w->colliderDestroyed(*this);
}

}  // namespace rc
