#pragma once
// RC_ASSERT(cond, "message"): a check of our own invariants (the engine's update lists,
// the contact set's order), never of input — bad scene data or a bad save gets a message
// and a safe value instead. On in debug and sanitizer builds, where a failure prints
// "roadcrew: assertion failed: <cond> (<message>) at <file>:<line>" and aborts; compiled
// out with NDEBUG (release), where `cond` is not evaluated.

namespace rc::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file,
                               int line);
}  // namespace rc::detail

#ifdef NDEBUG
#define RC_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)))
#else
#define RC_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::rc::detail::assertFailed(#cond, message, __FILE__, __LINE__))
#endif
