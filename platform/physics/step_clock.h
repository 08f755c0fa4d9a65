#pragma once
// The clock the timed physics steps read (benchmarks). A step is cut into a few timed parts,
// each bounded by two reads; on the system clock a read costs some tens of nanoseconds, as
// much as a quiet step's own work, and that cost would land in the parts it bounds. Where
// the processor has a time-stamp counter that ticks at one rate whatever the core's speed, a
// read is that counter (a few nanoseconds), turned into seconds at the rate measured once
// against the system clock; elsewhere it is the system clock.
//
// What is left of the reads' cost is kept out of every part, whichever side it is on: each
// read is counted, and a span leaves out one read's cost for its closing read and for each
// read made inside it (by the parts nested in it). A read's cost is the least two reads in
// a row ever take, so no more is taken out than the reads surely cost.

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define RC_STEP_CLOCK_COUNTER 1
#endif

namespace rc::stepclock {

using Ticks = uint64_t;

/// One read: the clock, and how many reads were made up to and with it.
struct Mark {
    Ticks at = 0;
    uint64_t reads = 0;
};

/// Reads made so far (the engine steps on one thread).
inline uint64_t readCount = 0;

/// The clock now, in ticks.
inline Ticks ticksNow() {
#ifdef RC_STEP_CLOCK_COUNTER
    return __rdtsc();
#else
    return static_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

/// A read now.
inline Mark now() {
    return {ticksNow(), ++readCount};
}

/// A read now, when the steps are timed; reading the clock is not free at every step.
inline Mark nowIf(bool timed) {
    return timed ? now() : Mark{};
}

/// Measures how long a tick lasts and what a read costs, the first time it is called (a few
/// milliseconds of the system clock, once a process): call it before timing anything.
void calibrate();

/// Seconds a tick lasts (0 before calibrate).
inline double secondsPerTickValue = 0;
inline double secondsPerTick() {
    return secondsPerTickValue;
}

/// Ticks one read costs (0 before calibrate).
inline double ticksPerReadValue = 0;
inline double ticksPerRead() {
    return ticksPerReadValue;
}

/// Seconds from `from` to `to`, less the cost of the reads from the one after `from` to
/// `to` itself (never below zero).
inline double seconds(Mark from, Mark to) {
    const double span = static_cast<double>(static_cast<int64_t>(to.at - from.at));
    const double reads = static_cast<double>(to.reads - from.reads);
    const double ticks = span - reads * ticksPerRead();
    return (ticks > 0 ? ticks : 0.0) * secondsPerTick();
}

}  // namespace rc::stepclock
