#pragma once
// Weak handles to scene objects and components.
//
// A Ref reads as null once its target has been freed (objects are freed at the end of the
// frame they are destroyed in), so a script holding one never dangles. The pointer that
// get() returns is good until the end of the current frame; do not keep it longer.

#include <memory>

namespace rc {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.weak()) {}

    /// The target, or nullptr once it has been freed.
    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool isNull() const { return target_.expired(); }
    void reset() { target_.reset(); }

    const std::weak_ptr<T>& weak() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.isNull(); }

private:
    std::weak_ptr<T> target_;
};

/// A Ref of a base type narrowed to a derived one; null if the target is not a U.
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
    return Ref<U>(std::dynamic_pointer_cast<U>(r.weak().lock()));
}

}  // namespace rc
