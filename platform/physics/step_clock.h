#pragma once
// The clock the timed physics steps read (benchmarks). A step is cut into a few timed parts,
// each bounded by two reads; on the system clock a read costs some tens of nanoseconds, as
// much as a quiet step's own work, and that cost would land in the parts it bounds. Where
// the processor has a time-stamp counter that ticks at one rate whatever the core's speed, a
// read is that counter (a few nanoseconds), turned into seconds at the rate measured once
// against the system clock; elsewhere it is the system clock.

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define RC_STEP_CLOCK_COUNTER 1
#endif

namespace rc::stepclock {

using Ticks = uint64_t;

/// The clock now, in ticks.
inline Ticks now() {
#ifdef RC_STEP_CLOCK_COUNTER
    return __rdtsc();
#else
    return static_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

/// Now, when the steps are timed; reading the clock is not free at every step.
inline Ticks nowIf(bool timed) {
    return timed ? now() : 0;
}

/// Seconds a tick lasts: measured the first time it is asked for (a few milliseconds of the
/// system clock, once a process; ask before timing anything) and kept.
double secondsPerTick();

/// Seconds from `from` to `to`.
inline double seconds(Ticks from, Ticks to) {
    return static_cast<double>(static_cast<int64_t>(to - from)) * secondsPerTick();
}

}  // namespace rc::stepclock
