// The per-object table behind the physics step's moved-object lists: a key is found again
// with its value through the table's growth, emptying forgets every key, and a value handed
// out again after that comes empty.

#include "platform/physics/object_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace rc {
namespace {

struct Lists {
    std::vector<int> items;
    int reused = 0;
    void reuse() {
        items.clear();
        ++reused;
    }
};

/// Addresses to stand for objects, some hundred bytes apart as objects are (the table only
/// compares them).
const Object* key(size_t i) {
    static std::vector<char> block(400 * 2000);
    return reinterpret_cast<const Object*>(block.data() + 400 * i);
}

TEST(ObjectTable, KeysAreFoundAgainThroughGrowthAndForgottenWhenEmptied) {
    ObjectTable<Lists> table;
    for (size_t n : {1u, 7u, 1000u}) {  // below, at and far past the first growth
        SCOPED_TRACE(n);
        table.clear();
        for (size_t i = 0; i < n; ++i) {
            auto [lists, fresh] = table.find(key(i));
            ASSERT_TRUE(fresh);
            EXPECT_TRUE(lists->items.empty());
            lists->items.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(table.size(), n);
        for (size_t i = 0; i < n; ++i) {
            auto [lists, fresh] = table.find(key(i));
            ASSERT_FALSE(fresh);
            ASSERT_EQ(lists->items, std::vector<int>{static_cast<int>(i)});
        }
        EXPECT_TRUE(table.find(key(n)).second) << "a key never kept";
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    auto [lists, fresh] = table.find(key(3));
    EXPECT_TRUE(fresh);
    EXPECT_TRUE(lists->items.empty());
    EXPECT_GT(lists->reused, 0) << "a value made anew instead of reused";
}

}  // namespace
}  // namespace rc
