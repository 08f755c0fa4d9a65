#include "platform/physics/contact_dispatcher.h"

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// The snapshots hold raw component pointers: components are freed only when the engine
// flushes destroyed objects at the end of the frame, or when the scene is discarded, which
// abandons the delivery (abandon()) before anything is freed.

namespace rc {

namespace {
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

ContactDispatcher::Hearers ContactDispatcher::hearersOf(const Collider& receiver) {
    Hearers h;
    Object& own = receiver.object();
    if (!own.contactHearers().empty()) h.own = &own;
    Object* ancestor = bodyAncestor(receiver);
    if (ancestor && !ancestor->contactHearers().empty()) h.ancestor = ancestor;
    if (h.own && !h.ancestor && own.contactHearers().size() == 1) h.only = own.contactHearers()[0];
    return h;
}

void ContactDispatcher::dispatchTo(const Hearers& hearers, Collider& receiver, Collider& other,
                                   bool trigger, ContactPhase phase) {
    if (abandoned_ || (!hearers.own && !hearers.ancestor)) return;
    if (!pairHolds(receiver, other, phase)) return;
    if (Component* c = hearers.only) {  // as toObject with its one hearer
        if (c->isActiveAndEnabled() && !c->isDestroyed()) callHook(*c, other, trigger, phase);
        return;
    }
    if (hearers.own) toObject(*hearers.own, receiver, other, trigger, phase);
    if (hearers.ancestor && !abandoned_)
        toObject(*hearers.ancestor, receiver, other, trigger, phase);
}

bool ContactDispatcher::wouldCall(const Hearers& hearers, const Collider& receiver,
                                  const Collider& other, ContactPhase phase) {
    const Component* c = hearers.only;
    return c && pairHolds(receiver, other, phase) && c->isActiveAndEnabled() && !c->isDestroyed();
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
    // Most sides of most pairs have no one to hear them (ground, rocks, walls).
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
    if (hearers.size() == 1) {  // the usual case: one script hears, no list to snapshot
        Component* c = hearers[0];
        if (c->isActiveAndEnabled() && !c->isDestroyed() && pairHolds(receiver, other, phase))
            callHook(*c, other, trigger, phase);
        return;
    }
    const size_t base = scratch_.size();
    scratch_.insert(scratch_.end(), hearers.begin(), hearers.end());
    const size_t end = scratch_.size();
    for (size_t i = base; i < end && !abandoned_; ++i) {
        Component* c = scratch_[i];
        if (!c->isActiveAndEnabled() || c->isDestroyed()) continue;
        if (!pairHolds(receiver, other, phase)) break;
        callHook(*c, other, trigger, phase);
    }
    scratch_.resize(base);
}

}  // namespace rc
