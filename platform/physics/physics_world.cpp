#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// Invariants:
//  - Every collider in contacts_ took part at the last step or has not yet been told
//    otherwise: a collider leaves contacts_ in its onDisable, before it can be freed.
//  - Forced pairs hold raw pointers too; a collider leaves them in its onDestroy.
//  - A pending exit keeps the gone collider and its object chain alive, and only weakly
//    refers to the party that will hear it.

namespace rc {

PhysicsWorld::~PhysicsWorld() = default;

// ---- forced overlaps -------------------------------------------------------------------

void PhysicsWorld::forceOverlap(Collider& a, Collider& b) {
    if (&a == &b || isForced(a, b)) return;
    forced_.push_back({&a, &b});
    ++pairing_;
}

void PhysicsWorld::endOverlap(Collider& a, Collider& b) {
    std::erase_if(forced_, [&](const ForcedPair& p) {
        return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a);
    });
    ++pairing_;
}

bool PhysicsWorld::isForced(const Collider& a, const Collider& b) const {
    return std::any_of(forced_.begin(), forced_.end(), [&](const ForcedPair& p) {
        return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a);
    });
}

Collider* PhysicsWorld::firstCollider(Object& object) {
    if (Collider* c = object.getComponent<Collider>()) return c;
    return object.getComponentInChildren<Collider>(true);
}

bool PhysicsWorld::objectPair(Object& a, Object& b, std::string* error, Collider*& ca,
                              Collider*& cb) {
    ca = firstCollider(a);
    cb = firstCollider(b);
    if (ca && cb) return true;
    if (error) *error = "object '" + (ca ? b : a).path() + "' has no collider";
    return false;
}

bool PhysicsWorld::forceOverlap(Object& a, Object& b, std::string* error) {
    Collider *ca = nullptr, *cb = nullptr;
    if (!objectPair(a, b, error, ca, cb)) return false;
    forceOverlap(*ca, *cb);
    return true;
}

bool PhysicsWorld::endOverlap(Object& a, Object& b, std::string* error) {
    Collider *ca = nullptr, *cb = nullptr;
    if (!objectPair(a, b, error, ca, cb)) return false;
    endOverlap(*ca, *cb);
    return true;
}

// ---- the step --------------------------------------------------------------------------

bool PhysicsWorld::canPair(const Collider& a, const Collider& b) const {
    if (&a.object() == &b.object() || !a.participates() || !b.participates()) return false;
    if (!layers_.collides(a.layer(), b.layer())) return false;
    const Rigidbody* ra = a.attachedRigidbody();
    return !ra || ra != b.attachedRigidbody();
}

void PhysicsWorld::fixedStep(float dt) {
    if (!timed_) {
        step(dt);
        return;
    }
    const stepclock::Mark t0 = stepclock::now();
    sortStart_ = dispatchStart_ = t0;  // as they stand when the step ends early
    step(dt);
    timing_.dispatch += stepclock::seconds(dispatchStart_, stepclock::now());
    timing_.backend += stepclock::seconds(t0, sortStart_);
    timing_.sorting += stepclock::seconds(sortStart_, dispatchStart_);
    ++timing_.steps;
}

void PhysicsWorld::step(float dt) {
    dispatcher_.resume();
    deliverPendingExits();
    if (dispatcher_.abandoned()) return;

    impacts_.clear();
    // found_ holds the backend's last collection; when nothing it came from changed, it is
    // what a new collection would give.
    bool sameFound = false;
    if (backend_) {
        backend_->step(dt);
        sameFound = foundCollected_ && backend_->pairsUnchanged();
        if (!sameFound) {
            found_.clear();
            backend_->collectPairs(found_);
            foundCollected_ = true;
        }
        if (impactReports_) backend_->collectImpacts(impacts_);
    } else {
        found_.clear();
        foundCollected_ = false;
    }
    sortStart_ = stepclock::nowIf(timed_);
    bool kept = sameAsFiltered(sameFound);
    // A kept set whose stays are already listed from the last step needs no new list.
    if (kept && !(keptSet_ == contacts_.version() && keptSetValid_))
        kept = contacts_.keep(changes_);
    if (!kept) {
        hearingValid_ = false;
        keptSetValid_ = false;
        next_.clear();
        for (const ColliderPair& p : found_)
            if (p.a && p.b && canPair(*p.a, *p.b)) next_.push_back(Contact::of(*p.a, *p.b));
        for (const ForcedPair& p : forced_)
            if (canPair(*p.a, *p.b)) next_.push_back(Contact::of(*p.a, *p.b));
        contacts_.replace(next_, changes_);
        noteFiltered();
    } else {
        keptSet_ = contacts_.version();
        keptSetValid_ = true;
    }
    dispatchStart_ = stepclock::nowIf(timed_);

    // changes_ is not touched by hooks: a collider that drops out mid-dispatch only edits
    // contacts_, and the dispatcher skips its remaining reports of this step.
    for (const Contact& c : changes_.exited) {
        if (dispatcher_.abandoned()) return;
        dispatcher_.dispatch(c, ContactPhase::Exit);
    }
    for (const Contact& c : changes_.entered) {
        if (dispatcher_.abandoned()) return;
        dispatcher_.dispatch(c, ContactPhase::Enter);
    }
    const std::vector<Contact>& stays = changes_.stayed;
    if (!kept || !engine_) {
        for (const Contact& c : stays) {
            if (dispatcher_.abandoned()) return;
            dispatcher_.dispatch(c, ContactPhase::Stay);
        }
        return;
    }
    // A kept set's stays go only to the sides that may hear them, as found when the set or
    // the structure last changed; from a hook that changes the structure on, every side of
    // the stays left is asked again, as in a set that was not kept.
    if (!hearingValid_ || !hearingHolds()) {
        hearing_.clear();
        for (size_t i = 0; i < stays.size(); ++i) {
            const auto a = ContactDispatcher::hearersOf(*stays[i].a);
            const auto b = ContactDispatcher::hearersOf(*stays[i].b);
            if (a.own || a.ancestor || b.own || b.ancestor)
                hearing_.push_back(
                    {static_cast<uint32_t>(i), stays[i].trigger, stays[i].a, stays[i].b, a, b});
        }
        hearingValid_ = true;
        hearingStructure_ = engine_->structureVersion();
        hearingBodies_ = Rigidbody::madeCount();
        hearingLive_ = ~uint64_t{0};
    }
    // Who takes part changes far less often than each step: while it stays, a side with
    // one hearer is called without asking each collider and hearer again.
    if (hearingLive_ != engine_->liveVersion()) {
        for (Hearing& h : hearing_) {
            h.callsA = ContactDispatcher::wouldCall(h.hearsA, *h.a, *h.b, ContactPhase::Stay);
            h.callsB = ContactDispatcher::wouldCall(h.hearsB, *h.b, *h.a, ContactPhase::Stay);
        }
        hearingLive_ = engine_->liveVersion();
    }
    for (size_t k = 0; k < std::min<size_t>(hearing_.size(), 16); ++k)
        __builtin_prefetch(&hearing_[k]);
    for (size_t k = 0; k < hearing_.size(); ++k) {
        if (dispatcher_.abandoned()) return;
        // The list itself a little further ahead, and what the stays a little ahead read.
        if (k + 16 < hearing_.size()) __builtin_prefetch(&hearing_[k + 16]);
        if (k + 8 < hearing_.size()) {
            const Hearing& ahead = hearing_[k + 8];
            __builtin_prefetch(ahead.hearsA.only ? ahead.hearsA.only : ahead.hearsB.only);
        }
        const Hearing& h = hearing_[k];
        if (!h.hearsA.own && !h.hearsA.ancestor) {
            // no one hears a's side
        } else if (h.hearsA.only && engine_->liveVersion() == hearingLive_) {
            if (h.callsA) dispatcher_.callOnly(h.hearsA, *h.b, h.trigger, ContactPhase::Stay);
        } else {
            dispatcher_.dispatchTo(h.hearsA, *h.a, *h.b, h.trigger, ContactPhase::Stay);
        }
        if (dispatcher_.abandoned()) return;
        if (h.hearsB.own || h.hearsB.ancestor) {
            if (!hearingHolds()) {  // the side heard before a's hooks ran; who hears is asked again
                dispatcher_.dispatchTo(*h.b, *h.a, h.trigger, ContactPhase::Stay);
            } else if (h.hearsB.only && engine_->liveVersion() == hearingLive_) {
                if (h.callsB) dispatcher_.callOnly(h.hearsB, *h.a, h.trigger, ContactPhase::Stay);
            } else {
                dispatcher_.dispatchTo(h.hearsB, *h.b, *h.a, h.trigger, ContactPhase::Stay);
            }
        }
        if (engine_->structureVersion() == hearingStructure_) continue;
        // A hook changed the structure: the rest go as in a set that was not kept.
        hearingValid_ = false;
        for (size_t i = h.stay + 1; i < stays.size(); ++i) {
            if (dispatcher_.abandoned()) return;
            dispatcher_.dispatch(stays[i], ContactPhase::Stay);
        }
        return;
    }
}

/// The hearers found for the kept set are still who hears: no structure change, no new body.
bool PhysicsWorld::hearingHolds() const {
    return engine_->structureVersion() == hearingStructure_ &&
           Rigidbody::madeCount() == hearingBodies_;
}

bool PhysicsWorld::sameAsFiltered(bool sameFound) const {
    if (pairing_ != filteredPairing_ || layers_.version() != filteredLayers_) return false;
    if (engine_ && engine_->structureVersion() != filteredStructure_) return false;
    if (Rigidbody::madeCount() != filteredBodies_) return false;
    if (sameFound) return true;  // the last step's, which that filtering saw
    return found_.size() == filteredFound_.size() &&
           std::equal(found_.begin(), found_.end(), filteredFound_.begin(),
                      [](const ColliderPair& l, const ColliderPair& r) {
                          return l.a == r.a && l.b == r.b;
                      });
}

void PhysicsWorld::noteFiltered() {
    filteredFound_.assign(found_.begin(), found_.end());
    filteredPairing_ = pairing_;
    filteredLayers_ = layers_.version();
    filteredStructure_ = engine_ ? engine_->structureVersion() : 0;
    filteredBodies_ = Rigidbody::madeCount();
}

void PhysicsWorld::deliverPendingExits() {
    if (pendingExits_.empty()) return;
    auto exits = std::move(pendingExits_);
    pendingExits_.clear();
    for (PendingExit& e : exits) {
        if (dispatcher_.abandoned()) return;
        auto receiver = std::static_pointer_cast<Collider>(e.receiver.lock());
        if (!receiver) continue;
        dispatcher_.dispatchTo(*receiver, static_cast<Collider&>(*e.gone), e.trigger,
                               ContactPhase::Exit);
    }
}

void PhysicsWorld::sceneUnloading() {
    if (backend_) backend_->sceneUnloading();
    dispatcher_.abandon();
    contacts_.clear();
    forced_.clear();
    pendingExits_.clear();
    impacts_.clear();
    found_.clear();
    foundCollected_ = false;
    hearingValid_ = false;
    keptSetValid_ = false;
    ++pairing_;
}

// ---- from the colliders ----------------------------------------------------------------

void PhysicsWorld::colliderJoined(Collider& collider) {
    ++pairing_;
    if (!engine_) engine_ = &collider.engine();
    if (backend_) backend_->colliderJoined(collider);
}

void PhysicsWorld::colliderGone(Collider& collider) {
    ++pairing_;
    if (backend_) backend_->colliderLeft(collider);
    // Exits owed to this collider are void: a side that stopped taking part hears nothing.
    std::erase_if(pendingExits_,
                  [&](const PendingExit& e) { return e.receiver.lock().get() == &collider; });
    removed_.clear();
    contacts_.remove(collider, removed_);
    for (const Contact& c : removed_) {
        Collider& other = c.a == &collider ? *c.b : *c.a;
        if (!other.participates()) continue;  // it is leaving too and hears nothing
        PendingExit e;
        e.receiver = other.weak_from_this();
        e.gone = collider.shared_from_this();
        for (Object* o = &collider.object(); o; o = o->parent())
            e.keepAlive.push_back(o->shared_from_this());
        e.trigger = c.trigger;
        pendingExits_.push_back(std::move(e));
    }
}

void PhysicsWorld::colliderDestroyed(Collider& collider) {
    ++pairing_;
    if (backend_) backend_->colliderLeft(collider);
    std::erase_if(forced_,
                  [&](const ForcedPair& p) { return p.a == &collider || p.b == &collider; });
}

}  // namespace rc
