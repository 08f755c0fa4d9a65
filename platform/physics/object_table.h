#pragma once
// A table of values kept per object, found by the object's address. Made for what the physics
// step works out under each moved object: looked up a few times a step, and emptied whenever
// the scene's structure changes. Emptying visits only the slots in use, and the values stay
// for reuse: one handed out again is emptied by its reuse() where it has one (which keeps
// what its lists allocated), else made anew, so a table that is emptied and filled again
// every few steps allocates nothing once it has grown.
//
// Open addressing with linear probing over a power-of-two array kept at most half full;
// entries are never removed one by one, only all at once.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rc {

class Object;

template <typename Value>
class ObjectTable {
public:
    /// The value kept for `key` and whether it was made just now (fresh: empty until
    /// filled). The pointer is good until the next insert or clear.
    std::pair<Value*, bool> find(const Object* key) {
        if (!slots_.empty()) {
            const size_t mask = slots_.size() - 1;
            for (size_t at = slotOf(key, mask); slots_[at].key; at = (at + 1) & mask)
                if (slots_[at].key == key) return {&values_[slots_[at].value], false};
        }
        return {insert(key), true};
    }

    /// Forgets every key.
    void clear() {
        for (size_t i = 0; i < used_; ++i) slots_[slotOfValue_[i]].key = nullptr;
        used_ = 0;
    }

    /// How many keys it holds.
    size_t size() const { return used_; }

private:
    struct Slot {
        const Object* key = nullptr;
        size_t value = 0;  // index in values_
    };

    static size_t slotOf(const Object* key, size_t mask) {
        // Objects sit some hundred bytes apart: the address's low bits say little.
        const auto a = reinterpret_cast<uintptr_t>(key);
        return static_cast<size_t>((a >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    }

    /// Keeps `key`, not held yet, with a fresh value.
    [[gnu::noinline]] Value* insert(const Object* key) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        const size_t mask = slots_.size() - 1;
        size_t at = slotOf(key, mask);
        while (slots_[at].key) at = (at + 1) & mask;
        slots_[at] = {key, used_};
        if (used_ == values_.size()) {
            values_.emplace_back();
            slotOfValue_.push_back(at);
        } else {
            if constexpr (requires(Value & v) { v.reuse(); })
                values_[used_].reuse();
            else
                values_[used_] = Value();
            slotOfValue_[used_] = at;
        }
        return &values_[used_++];
    }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0; i < used_; ++i) {
            const Object* key = old[slotOfValue_[i]].key;
            size_t at = slotOf(key, mask);
            while (slots_[at].key) at = (at + 1) & mask;
            slots_[at] = {key, i};
            slotOfValue_[i] = at;
        }
    }

    std::vector<Slot> slots_;
    std::vector<Value> values_;        // the first used_ are in use
    std::vector<size_t> slotOfValue_;  // each value's slot
    size_t used_ = 0;
};

}  // namespace rc
