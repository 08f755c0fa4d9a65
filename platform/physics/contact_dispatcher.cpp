#include "platform/physics/contact_dispatcher.h"

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// The snapshots hold raw component pointers: components are freed only when the engine
// flushes destroyed objects at the end of the frame, or when the scene is discarded, which
// abandons the delivery (abandon()) before anything is freed.

namespace rc {

namespace {
void call(Component& c, Collider& other, bool trigger, ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter:
            trigger ? c.onTriggerEnter(other) : c.onCollisionEnter(other);
            break;
        case ContactPhase::Stay:
            trigger ? c.onTriggerStay(other) : c.onCollisionStay(other);
            break;
        case ContactPhase::Exit:
            trigger ? c.onTriggerExit(other) : c.onCollisionExit(other);
            break;
    }
}

bool pairHolds(const Collider& receiver, const Collider& other, ContactPhase phase) {
    if (!receiver.participates()) return false;
    return phase == ContactPhase::Exit || other.participates();
}

/// The object of the body `c` belongs to when that body sits on an ancestor, else nullptr.
Object* bodyAncestor(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body && &body->object() != &c.object() ? &body->object() : nullptr;
}
}  // namespace

bool ContactDispatcher::mayHear(const Collider& receiver) {
    const Object* ancestor = bodyAncestor(receiver);
    return !receiver.object().contactHearers().empty() ||
           (ancestor && !ancestor->contactHearers().empty());
}

void ContactDispatcher::dispatch(const Contact& contact, ContactPhase phase) {
    dispatchTo(*contact.a, *contact.b, contact.trigger, phase);
    if (abandoned_) return;
    dispatchTo(*contact.b, *contact.a, contact.trigger, phase);
}

void ContactDispatcher::dispatchTo(Collider& receiver, Collider& other, bool trigger,
                                   ContactPhase phase) {
    if (abandoned_) return;
    Object& own = receiver.object();
    Object* ancestor = bodyAncestor(receiver);
    // Most sides of most pairs have no one to hear them (ground, rocks, walls): as mayHear.
    if (own.contactHearers().empty() && (!ancestor || ancestor->contactHearers().empty())) return;
    if (!pairHolds(receiver, other, phase)) return;
    toObject(own, receiver, other, trigger, phase);
    if (ancestor && !abandoned_) toObject(*ancestor, receiver, other, trigger, phase);
}

void ContactDispatcher::toObject(Object& hearer, Collider& receiver, Collider& other, bool trigger,
                                 ContactPhase phase) {
    // Only components whose class has a contact hook: the others' hooks do nothing.
    const std::span<Component* const> hearers = hearer.contactHearers();
    if (hearers.empty()) return;
    const size_t base = scratch_.size();
    scratch_.insert(scratch_.end(), hearers.begin(), hearers.end());
    const size_t end = scratch_.size();
    for (size_t i = base; i < end && !abandoned_; ++i) {
        Component* c = scratch_[i];
        if (!c->isActiveAndEnabled() || c->isDestroyed()) continue;
        if (!pairHolds(receiver, other, phase)) break;
        call(*c, other, trigger, phase);
    }
    scratch_.resize(base);
}

}  // namespace rc
