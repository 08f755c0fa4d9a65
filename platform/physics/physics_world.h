#pragma once
// The physics system: after each fixed step it gathers the overlapping collider pairs,
// diffs them with the step before and reports enter, stay and exit.
//
// Rules:
//  - Pairs come from the detection backend (none by default) and from forced overlaps,
//    which tests and the scenario runner set and which last until ended. A pair counts only
//    while both colliders take part (active, enabled, not destroyed), sit on different
//    objects, are not under the same rigid body and their layers pair in the layer matrix;
//    that holds for forced pairs too.
//  - Enter comes at the first step a pair exists, stay at every later step it persists
//    (once per fixed step, resting and kinematic bodies included), exit at the first step it
//    is gone. A trigger on either side makes it onTrigger*, else onCollision*.
//  - Reports are sent only here, in the fixed phase: never from inside the backend. With
//    the time scale at 0 there are no fixed steps and so no reports at all.
//  - Order within a step: exits queued since the last step, then this step's exits, enters
//    and stays, each in the order the colliders were made.
//  - A collider that is disabled, deactivated or destroyed leaves every pair at once; the
//    other party hears the exit at the start of the next fixed step, the collider's own side
//    hears nothing. A forced overlap is kept through that (it ends only when ended or when
//    a party is destroyed), so it enters again once both take part again.
//  - Who hears a report and what hooks may do meanwhile: see contact_dispatcher.h. A hook
//    that discards the scene ends the step's reports; the scene's pairs are all dropped.
//  - A world missing from the engine is not an error: colliders then report nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider_pair.h"
#include "platform/physics/contact_backend.h"
#include "platform/physics/contact_dispatcher.h"
#include "platform/physics/contact_set.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/step_clock.h"

namespace rc {

class Collider;
class Object;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld() = default;
    ~PhysicsWorld() override;

    /// The detection backend; nullptr leaves only forced overlaps.
    void setBackend(std::unique_ptr<ContactBackend> backend) { backend_ = std::move(backend); }
    /// True when the backend moves rigid bodies (see ContactBackend::movesBodies).
    bool movesBodies() const { return backend_ && backend_->movesBodies(); }
    ContactBackend* backend() const { return backend_.get(); }

    // Forced overlaps, kept until ended.
    void forceOverlap(Collider& a, Collider& b);
    void endOverlap(Collider& a, Collider& b);
    /// Forces an overlap between the first colliders of two objects (see firstCollider);
    /// false, with the reason in `error`, when either object has none.
    bool forceOverlap(Object& a, Object& b, std::string* error = nullptr);
    bool endOverlap(Object& a, Object& b, std::string* error = nullptr);
    bool isForced(const Collider& a, const Collider& b) const;
    size_t forcedCount() const { return forced_.size(); }
    /// The object's own first collider or, if it has none, the first one among its
    /// descendants depth first (active or not); nullptr if there is none.
    static Collider* firstCollider(Object& object);

    /// Which layers pair; everything pairs at start.
    LayerMatrix& layers() { return layers_; }
    /// Whether the two may be a pair now (both take part, on different objects, not under
    /// one rigid body, layers pair).
    bool canPair(const Collider& a, const Collider& b) const;

    /// The pairs found in the last fixed step, less those that ended since.
    const ContactSet& contacts() const { return contacts_; }
    bool touching(const Collider& a, const Collider& b) const { return contacts_.contains(a, b); }
    /// Exits waiting for the next fixed step.
    size_t pendingExitCount() const { return pendingExits_.size(); }

    /// Whether each fixed step gathers the impacts of its solid contacts (off at start:
    /// only sounds want them, and gathering costs a walk over the contacts).
    void setImpactReports(bool on) { impactReports_ = on; }
    bool impactReports() const { return impactReports_; }
    /// The impacts of the last fixed step; empty while reports are off.
    const std::vector<Impact>& impacts() const { return impacts_; }

    void fixedStep(float dt) override;
    void sceneUnloading() override;

    /// Where the time of the fixed steps went, when timing is on (benchmarks).
    struct Timing {
        double backend = 0;   ///< seconds in the backend's step and pair collection
        double sorting = 0;   ///< seconds filtering the pairs and diffing them with the last
        double dispatch = 0;  ///< seconds sending reports, the hooks' own work included
        uint64_t steps = 0;
    };
    void setTiming(bool on) {
        if (on) stepclock::calibrate();  // measured now, outside the timed steps
        timed_ = on;
    }
    const Timing& timing() const { return timing_; }

    // From Collider's lifecycle.
    /// The collider started taking part: the backend gets to know it.
    void colliderJoined(Collider& collider);
    /// A field of the collider's shape changed: the backend looks at it at the next step.
    void colliderChanged(Collider& collider) {
        ++pairing_;
        if (backend_) backend_->colliderChanged(collider);
    }
    /// The collider stopped taking part: its pairs end, the other parties' exits are queued.
    void colliderGone(Collider& collider);
    /// The collider is being destroyed: its forced overlaps end too.
    void colliderDestroyed(Collider& collider);

private:
    struct ForcedPair {
        Collider* a;
        Collider* b;
    };
    /// An exit owed to `receiver`; `gone` and its object chain stay alive until it is sent,
    /// so the hook can still read the other object's name, tag and parent.
    struct PendingExit {
        std::weak_ptr<Component> receiver;
        std::shared_ptr<Component> gone;
        std::vector<std::shared_ptr<Object>> keepAlive;
        bool trigger;
    };
    bool objectPair(Object& a, Object& b, std::string* error, Collider*& ca, Collider*& cb);
    void step(float dt);
    void deliverPendingExits();

    std::unique_ptr<ContactBackend> backend_;
    LayerMatrix layers_;
    ContactSet contacts_;
    ContactDispatcher dispatcher_;
    std::vector<ForcedPair> forced_;
    std::vector<PendingExit> pendingExits_;
    /// Whether this step's found pairs, filtered, would give what the last filtering gave:
    /// the same pairs in the same order (`sameFound`: found_ is the last step's), and
    /// nothing the filter reads changed since.
    bool sameAsFiltered(bool sameFound) const;
    void noteFiltered();
    bool hearingHolds() const;

    // The backend's pairs as last collected (kept while the backend says they hold).
    std::vector<ColliderPair> found_;
    bool foundCollected_ = false;
    // What the last filtering saw. The filter (canPair) and the pairs' kinds read whether
    // colliders take part, their layers and trigger flags (pairing_ counts their changes:
    // joins, leaves, field changes, forced overlaps), the layer matrix, and the bodies
    // colliders belong to (the engine's structure and the rigid bodies made).
    std::vector<ColliderPair> filteredFound_;
    uint64_t pairing_ = 0;
    uint64_t filteredPairing_ = ~uint64_t{0};
    uint64_t filteredLayers_ = 0;
    uint64_t filteredStructure_ = 0;
    uint64_t filteredBodies_ = 0;
    const Engine* engine_ = nullptr;  // the colliders' engine, from the first to join
    // The stays of a kept set that someone may hear, with who hears each side, and the
    // engine's structure version and Rigidbody::madeCount() they were found at; found again
    // with a new set. Stays that are not listed reach no one.
    struct Hearing {
        uint32_t stay;  // index in changes_.stayed
        bool trigger;
        Collider* a;  // the stay's colliders, as in changes_.stayed
        Collider* b;
        ContactDispatcher::Hearers hearsA, hearsB;
        // Whether each side's one hearer is called (ContactDispatcher::wouldCall), as of
        // the engine's liveVersion() hearingLive_.
        bool callsA = false, callsB = false;
    };
    std::vector<Hearing> hearing_;
    bool hearingValid_ = false;
    uint64_t hearingStructure_ = 0;
    uint64_t hearingBodies_ = 0;
    uint64_t hearingLive_ = ~uint64_t{0};
    // changes_ holds a keep() of the set at this ContactSet::version(): every pair stays.
    bool keptSetValid_ = false;
    uint64_t keptSet_ = 0;
    std::vector<Contact> next_;
    std::vector<Contact> removed_;
    ContactChanges changes_;
    bool timed_ = false;
    Timing timing_;
    stepclock::Mark sortStart_, dispatchStart_;  // of the timed step
    std::vector<Impact> impacts_;
    bool impactReports_ = false;
};

/// Installs the Bullet backend (bullet_backend.h) on a physics world; returns the world.
PhysicsWorld& useBulletPhysics(PhysicsWorld& world);

}  // namespace rc
