#pragma once
// Timed routines as C++20 coroutines.
//
//   rc::Routine TypeObjective() {
//       for (char c : message) {
//           text->append(c);
//           co_await rc::waitSeconds(letterPause);   // scaled seconds
//       }
//   }
//   ...  startRoutine(TypeObjective());
//
// A routine runs its first step at once, inside startRoutine. It belongs to the component
// that started it and stops (its frame destroyed) when that component's object is
// deactivated or destroyed. Waits resume in the frame's routine phase, after update, and
// never in the frame they began in; one begun between frames (in an awake at scene load)
// may end in the very next frame.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace rc {

class Scheduler;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, ScaledSeconds, RealSeconds, Frame, Until };
    Kind kind = Kind::None;
    double until = 0;                 ///< time at which to resume (scaled or real)
    uint64_t frame = 0;               ///< first frame count in which it may resume
    std::function<bool()> condition;  ///< for Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Scheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many scaled seconds (stands still while the time scale is 0).
detail::WaitAwaiter waitSeconds(float seconds);
/// Waits this many real seconds, whatever the time scale.
detail::WaitAwaiter waitRealSeconds(float seconds);
/// Waits until the next frame's routine phase.
detail::WaitAwaiter waitFrame();
/// Checks the condition once a frame, in the routine phase, and resumes when it holds.
detail::WaitAwaiter waitUntil(std::function<bool()> condition);

/// Identifies a started routine, to stop it.
using RoutineId = uint64_t;

}  // namespace rc
