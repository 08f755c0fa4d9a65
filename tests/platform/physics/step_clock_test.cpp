// The timed steps' clock turns its ticks into the seconds the system clock counts, and
// leaves the reads' own cost out of the spans they bound.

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
    stepclock::calibrate();
    ASSERT_GT(stepclock::secondsPerTick(), 0.0);
    for (const int ms : {0, 1, 30}) {
        const auto startBefore = SystemClock::now();
        const stepclock::Mark start = stepclock::now();
        const auto startAfter = SystemClock::now();
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const auto endBefore = SystemClock::now();
        const stepclock::Mark end = stepclock::now();
        const auto endAfter = SystemClock::now();

        const double span = stepclock::seconds(start, end);
        const double shortest = between(startAfter, endBefore);
        const double longest = between(startBefore, endAfter);
        const double slack = 1e-3 * longest + 1e-7;
        EXPECT_GE(span, shortest - slack) << ms << " ms";
        EXPECT_LE(span, longest + slack) << ms << " ms";
    }
}

// A span leaves out a read's cost for its closing read and for each read inside it, so a
// part that holds other parts' reads is charged neither with theirs nor with its own.
TEST(StepClock, SpansLeaveOutTheReadsTheyHold) {
    stepclock::calibrate();
    const double read = stepclock::ticksPerRead();
    ASSERT_GT(read, 0.0);
    const double tick = stepclock::secondsPerTick();
    struct Case {
        const char* name;
        double work;      // ticks of work in the span
        uint64_t inside;  // reads made inside it
        double expected;  // ticks it is worth
    };
    const Case cases[] = {
        {"two reads in a row", 0, 0, 0},
        {"work between two reads", 1000, 0, 1000},
        {"work and three reads inside", 1000, 3, 1000},
        {"shorter than its reads cost", -2 * read, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const stepclock::Mark from{1'000'000, 40};
        const auto ticks = static_cast<stepclock::Ticks>(c.work + (c.inside + 1) * read);
        const stepclock::Mark to{from.at + ticks, from.reads + c.inside + 1};
        EXPECT_NEAR(stepclock::seconds(from, to), c.expected * tick, tick);
    }
    // Each read counts once, timed or not timed.
    const uint64_t before = stepclock::readCount;
    stepclock::now();
    stepclock::nowIf(false);
    stepclock::nowIf(true);
    EXPECT_EQ(stepclock::readCount, before + 2);
}

}  // namespace
}  // namespace rc
