#pragma once
// The overlapping collider pairs after a fixed step, kept sorted by the colliders' serials,
// and the difference to the step before: which pairs entered, stayed and exited.
//
// The set holds raw pointers. It stays sound because a collider leaves it (remove) when it
// stops taking part in contacts, which its onDisable tells the world before it can be freed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rc {

class Collider;

/// One pair in the set: `a` is the collider made first.
struct Contact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint64_t keyA = 0;     ///< a's serial
    uint64_t keyB = 0;     ///< b's serial
    bool trigger = false;  ///< either collider is a trigger: overlap reports, not collisions

    /// The pair in set order; `trigger` is taken from the colliders now.
    static Contact of(Collider& x, Collider& y);
    bool sameKey(const Contact& o) const { return keyA == o.keyA && keyB == o.keyB; }
    bool involves(const Collider& c) const { return a == &c || b == &c; }
};

/// What changed in one replace(), each list in set order.
struct ContactChanges {
    std::vector<Contact> entered;
    std::vector<Contact> stayed;
    std::vector<Contact> exited;
    void clear() {
        entered.clear();
        stayed.clear();
        exited.clear();
    }
};

class ContactSet {
public:
    /// Makes `next` (any order, repeats allowed) the set and fills `changes` with the
    /// difference. A pair whose trigger kind changed exits as the old kind and enters as the
    /// new one. `next` comes back holding the old set's storage, for reuse.
    void replace(std::vector<Contact>& next, ContactChanges& changes);
    /// When the set is what the last replace made (nothing was removed since), fills
    /// `changes` as a replace with that same input would (every pair stays) and returns
    /// true; else returns false and leaves `changes` alone.
    bool keep(ContactChanges& changes) const;
    /// Takes out every pair of `c`, appending them to `removed`.
    void remove(const Collider& c, std::vector<Contact>& removed);
    void clear() {
        contacts_.clear();
        lastInput_.reset();
        ++version_;
    }
    /// Counts the changes to the set: replace, remove and clear each count one.
    uint64_t version() const { return version_; }

    bool contains(const Collider& x, const Collider& y) const;
    const std::vector<Contact>& contacts() const { return contacts_; }
    size_t size() const { return contacts_.size(); }

private:
    std::vector<Contact> contacts_;
    // The `next` of the last replace as it came in, while contacts_ is still what it made:
    // a step that hands over the same pairs in the same order changes nothing, so its
    // pairs all stay without sorting and diffing them again.
    std::optional<std::vector<Contact>> lastInput_;
    uint64_t version_ = 0;
};

}  // namespace rc
