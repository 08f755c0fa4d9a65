// The timed steps' clock turns its ticks into the seconds the system clock counts.

#include "platform/physics/step_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace rc {
namespace {

using SystemClock = std::chrono::steady_clock;

double between(SystemClock::time_point from, SystemClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Each end of the span is read between two system-clock reads, so the span the step clock
// gives must lie between the shortest and the longest span those reads allow, whatever the
// machine's load did to the thread in between. A rate off by a part in a thousand (ticks
// taken for nanoseconds, a rate measured over too short a time) falls outside.
TEST(StepClock, SpansAgreeWithTheSystemClock) {
    ASSERT_GT(stepclock::secondsPerTick(), 0.0);
    for (const int ms : {0, 1, 30}) {
        const auto startBefore = SystemClock::now();
        const stepclock::Ticks start = stepclock::now();
        const auto startAfter = SystemClock::now();
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const auto endBefore = SystemClock::now();
        const stepclock::Ticks end = stepclock::now();
        const auto endAfter = SystemClock::now();

        const double span = stepclock::seconds(start, end);
        const double shortest = between(startAfter, endBefore);
        const double longest = between(startBefore, endAfter);
        const double slack = 1e-3 * longest + 1e-7;
        EXPECT_GE(span, shortest - slack) << ms << " ms";
        EXPECT_LE(span, longest + slack) << ms << " ms";
    }
}

}  // namespace
}  // namespace rc
