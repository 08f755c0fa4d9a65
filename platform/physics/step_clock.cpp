#include "platform/physics/step_clock.h"

namespace rc::stepclock {

namespace {

double measureSecondsPerTick() {
#ifdef RC_STEP_CLOCK_COUNTER
    // The counter against the system clock over a few milliseconds: the reads at either
    // end cost some tens of nanoseconds, a few parts in a million of the span.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const Ticks first = now();
    auto end = start;
    Ticks last = first;
    while (end - start < std::chrono::milliseconds(5)) {
        end = Clock::now();
        last = now();
    }
    const double span = std::chrono::duration<double>(end - start).count();
    return last > first ? span / static_cast<double>(last - first) : 0.0;
#else
    return std::chrono::duration<double>(std::chrono::steady_clock::duration(1)).count();
#endif
}

}  // namespace

double secondsPerTick() {
    static const double rate = measureSecondsPerTick();
    return rate;
}

}  // namespace rc::stepclock
