#pragma once
// Run-time state that a copy of its component must not carry: instantiate copies a
// component's settings, and the copy starts from rest (no particles, no clip progress).

#include <utility>

namespace rc {

template <class T>
class Fresh {
public:
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace rc
