#include "platform/physics/pair_slots.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Distinct addresses to stand for objects: only their identity matters to the table.
const void* object(int i) {
    static char objects[4096];
    return &objects[i * 16];
}

TEST(PairSlots, KeepsEveryPairThroughCollisionsAndAnswersNoneForTheRest) {
    rc::PairSlots slots;
    // A table as full as it gets: many pairs share a first cell and probe on.
    const int count = 200;
    slots.reset(count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(slots.put(object(i), object(i + 1), static_cast<uint32_t>(i)),
                  rc::PairSlots::kNone);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(slots.find(object(i), object(i + 1)), static_cast<uint32_t>(i)) << i;
    struct Absent {
        int a, b;
        const char* what;
    };
    const std::vector<Absent> absent = {
        {1, 0, "a kept pair the other way round"},
        {0, 2, "two objects each in some pair, never together"},
        {count + 5, count + 6, "objects in no pair"},
    };
    for (const Absent& c : absent)
        EXPECT_EQ(slots.find(object(c.a), object(c.b)), rc::PairSlots::kNone) << c.what;
}

TEST(PairSlots, PuttingAPairAgainReplacesItsNumberAndResetForgetsAll) {
    rc::PairSlots slots;
    slots.reset(4);
    slots.put(object(1), object(2), 7);
    EXPECT_EQ(slots.put(object(1), object(2), 3), 7u);  // the number it held
    EXPECT_EQ(slots.find(object(1), object(2)), 3u);
    slots.reset(4);
    EXPECT_EQ(slots.find(object(1), object(2)), rc::PairSlots::kNone);
    EXPECT_EQ(slots.put(object(1), object(2), 5), rc::PairSlots::kNone);
}

}  // namespace
