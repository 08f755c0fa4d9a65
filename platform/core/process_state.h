#pragma once
// Process-wide state: the statics that outlive a scene (the current level index, the menu's
// panel number, static `instance` handles, counters). Each is a ProcessStatic that
// remembers its initial value; resetProcessState() puts every one back, as a program start
// does. Every test starts from a reset.

#include <functional>
#include <utility>

namespace rc {

namespace detail {
/// Returns a key for unregisterProcessReset.
size_t registerProcessReset(std::function<void()> reset);
void unregisterProcessReset(size_t key);
}  // namespace detail

/// Puts every ProcessStatic back to its initial value.
void resetProcessState();

template <class T>
class ProcessStatic {
public:
    ProcessStatic() : ProcessStatic(T{}) {}
    explicit ProcessStatic(T initial) : initial_(initial), value_(std::move(initial)) {
        key_ = detail::registerProcessReset([this] { value_ = initial_; });
    }
    /// A static of a scope (a test's) leaves the reset list with its scope.
    ~ProcessStatic() { detail::unregisterProcessReset(key_); }
    ProcessStatic(const ProcessStatic&) = delete;
    ProcessStatic& operator=(const ProcessStatic&) = delete;

    ProcessStatic& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }

private:
    T initial_;
    T value_;
    size_t key_ = 0;
};

}  // namespace rc
