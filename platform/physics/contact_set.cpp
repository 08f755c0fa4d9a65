/*
 * Turns the pairs found in a step into the current contact set and into lists of what entered,
 * stayed and exited. A replace whose input equals the remembered one reports every pair as stayed;
 * any other input is sorted, stripped of repeats and merged against the old set. Removing a
 * collider drops the remembered input, so neither that shortcut nor keep() can report a pair that
 * was taken out.
 */
#include "platform/physics/contact_set.h"

#include <algorithm>
#include <utility>

#include "platform/core/assert.h"
#include "platform/physics/collider.h"

// Both the old and the new list are sorted by (keyA, keyB), so the difference is one merge.

namespace rc {

namespace {
// Leaves the trigger flag out, so a pair that only changed kind still counts as the same pair in
// the merge.
bool keyLess(const Contact& l, const Contact& r) {
    return l.keyA != r.keyA ? l.keyA < r.keyA : l.keyB < r.keyB;
}
}  // namespace

// Serials 9 and 4 give keyA 4 and keyB 9 whichever is passed first, so a pair has one key.
Contact Contact::of(Collider& x, Collider& y) {
    Contact c;
    const bool xFirst = x.serial() < y.serial();
    c.a = xFirst ? &x : &y;
    c.b = xFirst ? &y : &x;
    c.keyA = c.a->serial();
    c.keyB = c.b->serial();
    c.trigger = x.isTrigger() || y.isTrigger();
    RC_ASSERT(c.keyA < c.keyB, "a contact pairs two different colliders");
    return c;
}

namespace {
// Compares position by position: the same pairs in another order count as different and take the
// full path.
bool sameInput(const std::vector<Contact>& l, const std::vector<Contact>& r) {
    if (l.size() != r.size()) return false;
    for (size_t i = 0; i < l.size(); ++i)
        if (!l[i].sameKey(r[i]) || l[i].trigger != r[i].trigger) return false;
    return true;
}
}  // namespace

void ContactSet::replace(std::vector<Contact>& next, ContactChanges& changes) {
    changes.clear();
    ++version_;
    if (lastInput_ && sameInput(next, *lastInput_)) {
        changes.stayed = contacts_;
        next.clear();
        return;
    }
    if (!lastInput_) lastInput_.emplace();
    // Copied before the sort, because the next call compares its list in the order it arrives.
    lastInput_->assign(next.begin(), next.end());
    // Forced pairs and many backends hand pairs over already in order.
    if (!std::is_sorted(next.begin(), next.end(), keyLess))
        std::sort(next.begin(), next.end(), keyLess);
    next.erase(std::unique(next.begin(), next.end(),
                           [](const Contact& l, const Contact& r) { return l.sameKey(r); }),
               next.end());
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < next.size()) {
        // Old (1,2), (1,5) against new (1,2), (3,4): the first stays, (1,5) exits, (3,4) enters.
        // The end tests come first so neither list is read past its end.
        if (j == next.size() || (i < contacts_.size() && keyLess(contacts_[i], next[j]))) {
            changes.exited.push_back(contacts_[i++]);
        } else if (i == contacts_.size() || keyLess(next[j], contacts_[i])) {
            changes.entered.push_back(next[j++]);
        } else {
            if (contacts_[i].trigger == next[j].trigger) {
                changes.stayed.push_back(next[j]);
            } else {
                changes.exited.push_back(contacts_[i]);
                changes.entered.push_back(next[j]);
            }
            ++i, ++j;
        }
    }
    std::swap(contacts_, next);
    next.clear();
    RC_ASSERT(std::adjacent_find(contacts_.begin(), contacts_.end(),
                                 [](const Contact& l, const Contact& r) {
                                     return !keyLess(l, r);
                                 }) == contacts_.end(),
              "the contacts stay in key order, each pair once");
}

bool ContactSet::keep(ContactChanges& changes) const {
    if (!lastInput_) return false;
    changes.clear();
    changes.stayed = contacts_;
    return true;
}

void ContactSet::remove(const Collider& c, std::vector<Contact>& removed) {
    lastInput_.reset();  // the set is no longer what that input made
    ++version_;
    // Stable, so the pairs left behind keep the key order that contains() and the merge depend on.
    auto keep = std::stable_partition(contacts_.begin(), contacts_.end(),
                                      [&](const Contact& k) { return !k.involves(c); });
    removed.insert(removed.end(), keep, contacts_.end());
    contacts_.erase(keep, contacts_.end());
}

bool ContactSet::contains(const Collider& x, const Collider& y) const {
    const uint64_t lo = std::min(x.serial(), y.serial());
    const uint64_t hi = std::max(x.serial(), y.serial());
    Contact probe;
    probe.keyA = lo;
    probe.keyB = hi;
    // lower_bound may land on a larger pair or the end, hence the key check after it.
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), probe, keyLess);
    return it != contacts_.end() && it->keyA == lo && it->keyB == hi;
}

}  // namespace rc
