// The log's one line form and its capture, and RC_ASSERT firing in builds that check.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/log.h"

namespace rc {
namespace {

TEST(Log, LinesReadRoadcrewWhereMessage) {
    struct Case {
        const char* where;
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {"/Level3/Door", "JointClip.axis must not be zero",
         "roadcrew: /Level3/Door: JointClip.axis must not be zero"},
        {"Rigidbody on '/Truck'", "mass 0 is not above 0; using 1",
         "roadcrew: Rigidbody on '/Truck': mass 0 is not above 0; using 1"},
        {"", "save file 'x' cannot be read", "roadcrew: save file 'x' cannot be read"},
    };
    LogCapture capture;
    for (const Case& c : cases) log(LogLevel::Warning, c.where, c.message);
    const std::vector<LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, cases[i].line);
        EXPECT_EQ(lines[i].level, LogLevel::Warning);
    }
    EXPECT_TRUE(capture.contains("mass 0"));
    EXPECT_FALSE(capture.contains("nothing like this"));
}

TEST(Log, TheInnermostCaptureTakesTheLinesAndStderrGetsThemAfterwards) {
    testing::internal::CaptureStderr();
    {
        LogCapture outer;
        log(LogLevel::Info, "a", "one");
        {
            LogCapture inner;
            log(LogLevel::Error, "b", "two");
            EXPECT_EQ(inner.text(), "roadcrew: b: two\n");
            EXPECT_EQ(inner.lines().front().level, LogLevel::Error);
        }
        log(LogLevel::Info, "c", "three");
        EXPECT_EQ(outer.text(), "roadcrew: a: one\nroadcrew: c: three\n");
    }
    log(LogLevel::Warning, "d", "four");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "roadcrew: d: four\n");
}

TEST(Log, LinesFromManyThreadsAreEachKeptWhole) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) log(LogLevel::Info, "thread", std::to_string(t));
        });
    for (std::thread& t : threads) t.join();
    const std::vector<LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 400u);
    for (const LogLine& l : lines)
        EXPECT_EQ(l.text.size(), std::string("roadcrew: thread: 0").size());
}

#ifndef NDEBUG
TEST(AssertDeathTest, AFailedInvariantAbortsNamingItsConditionMessageAndPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int held = 1;
    EXPECT_DEATH(RC_ASSERT(held == 2, "held is always two"),
                 "roadcrew: assertion failed: held == 2 \\(held is always two\\) at "
                 ".*log_and_assert_test.cpp:[0-9]+");
    RC_ASSERT(held == 1, "a holding invariant passes quietly");
}
#endif

}  // namespace
}  // namespace rc
