#pragma once
// Counts how many of a component class were ever made in this process, copies included, so
// that the physics backend can keep what it looked up until another one appears.

#include <cstdint>

namespace rc {

template <class Tag>
class MadeCounter {
public:
    MadeCounter() { ++made_; }
    MadeCounter(const MadeCounter&) { ++made_; }
    MadeCounter& operator=(const MadeCounter&) { return *this; }
    static uint64_t made() { return made_; }

private:
    static inline uint64_t made_ = 0;
};

}  // namespace rc
