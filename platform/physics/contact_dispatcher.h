#pragma once
// Sends contact reports to the components that hear them.
//
// Who hears a report of collider C: the live components of C's object and, when that object
// has no rigid body of its own but C belongs to one on an ancestor, the live components of
// that ancestor's object too. "Other" is always the other party's collider. Only components
// whose class overrides a contact hook are called (Object::contactHearers): the rest would
// do nothing, and most of a scene's components hear no contacts.
//
// Hooks may enable, disable, create or destroy anything: each object's components are
// snapshotted before the calls, and every call first checks that its component is still live
// and that the pair still holds (for enter and stay, both colliders must still take part;
// an exit only needs the hearing side's collider). A destroyed component is never called.

#include <vector>

#include "platform/core/component.h"
#include "platform/physics/contact_set.h"

namespace rc {

class Collider;
class Component;
class Object;

enum class ContactPhase { Enter, Stay, Exit };

class ContactDispatcher {
public:
    /// Reports to both parties of the pair, a's side first.
    void dispatch(const Contact& contact, ContactPhase phase);
    /// Reports to `receiver`'s side only, with `other` as the other collider.
    void dispatchTo(Collider& receiver, Collider& other, bool trigger, ContactPhase phase);

    /// The objects a report to `receiver`'s side would reach: its object and the object of
    /// the body it belongs to, each only if it has a component with a contact hook (both
    /// null: no one hears). Holds while the engine's structure stays as it is and no rigid
    /// body is made.
    struct Hearers {
        Object* own = nullptr;
        Object* ancestor = nullptr;  // the object of the body it belongs to, on an ancestor
        Component* only = nullptr;   // own's one hearer, when no one else hears
    };
    static Hearers hearersOf(const Collider& receiver);
    /// As dispatchTo, to hearers found by hearersOf while they still hold.
    void dispatchTo(const Hearers& hearers, Collider& receiver, Collider& other, bool trigger,
                    ContactPhase phase);
    /// Whether a report to hearers found by hearersOf with one hearer (Hearers::only) would
    /// call it now: both colliders take part and the hearer is live. Holds while the
    /// engine's liveVersion() stays as it is.
    static bool wouldCall(const Hearers& hearers, const Collider& receiver, const Collider& other,
                          ContactPhase phase);
    /// The one hearer's hook, for a report wouldCall said yes to while that still holds
    /// (here, not out of line: a quiet step's stays come through it one by one).
    void callOnly(const Hearers& hearers, Collider& other, bool trigger, ContactPhase phase) {
        if (!abandoned_) callHook(*hearers.only, other, trigger, phase);
    }
    /// The component's hook for the report's phase and kind.
    static void callHook(Component& c, Collider& other, bool trigger, ContactPhase phase) {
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

    /// Stops every delivery in progress: the scene was discarded from inside a hook.
    void abandon() { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }
    /// Allows deliveries again, at the start of each fixed step.
    void resume() { abandoned_ = false; }

private:
    void toObject(Object& hearer, Collider& receiver, Collider& other, bool trigger,
                  ContactPhase phase);

    std::vector<Component*> scratch_;  // snapshots, stacked so hooks may nest deliveries
    bool abandoned_ = false;
};

}  // namespace rc
