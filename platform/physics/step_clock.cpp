#include "platform/physics/step_clock.h"

#include <algorithm>

namespace rc::stepclock {

namespace {

struct Calibration {
    double secondsPerTick = 0;
    double ticksPerRead = 0;
};

Calibration measure() {
    Calibration c;
#ifdef RC_STEP_CLOCK_COUNTER
    // The counter against the system clock over a few milliseconds: the reads at either
    // end cost some tens of nanoseconds, a few parts in a million of the span.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const Ticks first = ticksNow();
    auto end = start;
    Ticks last = first;
    while (end - start < std::chrono::milliseconds(5)) {
        end = Clock::now();
        last = ticksNow();
    }
    const double span = std::chrono::duration<double>(end - start).count();
    c.secondsPerTick = last > first ? span / static_cast<double>(last - first) : 0.0;
#else
    c.secondsPerTick =
        std::chrono::duration<double>(std::chrono::steady_clock::duration(1)).count();
#endif
    // A read's cost: the least span of two reads in a row, as the steps make them.
    const uint64_t counted = readCount;
    Ticks least = ~Ticks{0};
    for (int i = 0; i < 2000; ++i) {
        const Mark a = now();
        const Mark b = now();
        least = std::min(least, b.at - a.at);
    }
    readCount = counted;
    c.ticksPerRead = static_cast<double>(least);
    return c;
}

}  // namespace

void calibrate() {
    static const Calibration c = measure();
    secondsPerTickValue = c.secondsPerTick;
    ticksPerReadValue = c.ticksPerRead;
}

}  // namespace rc::stepclock
