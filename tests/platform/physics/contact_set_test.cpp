// The contact set's difference between two steps, on bare colliders (no engine needed).

#include "platform/physics/contact_set.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"

namespace rc {
namespace {

class ContactSetDiff : public ::testing::Test {
protected:
    ContactSetDiff() {
        for (int i = 0; i < 4; ++i) colliders.push_back(std::make_shared<BoxCollider>());
    }
    /// Pairs written as "ab bc" over colliders a..d; "AB" is the pair with a as a trigger.
    std::vector<Contact> pairs(const std::string& text) {
        std::vector<Contact> out;
        for (size_t i = 0; i + 1 < text.size(); i += 3) {
            const bool trigger = std::isupper(static_cast<unsigned char>(text[i]));
            Collider& x = at(text[i]);
            Collider& y = at(text[i + 1]);
            x.setTrigger(trigger);
            out.push_back(Contact::of(x, y));
            x.setTrigger(false);
        }
        return out;
    }
    std::string describe(const std::vector<Contact>& list) {
        std::string out;
        for (const Contact& c : list) {
            if (!out.empty()) out += ' ';
            out += nameOf(*c.a, c.trigger);
            out += nameOf(*c.b, c.trigger);
        }
        return out;
    }
    Collider& at(char ch) {
        return *colliders[static_cast<size_t>(std::tolower(static_cast<unsigned char>(ch)) - 'a')];
    }
    char nameOf(const Collider& c, bool trigger) {
        for (size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i].get() == &c) return static_cast<char>((trigger ? 'A' : 'a') + i);
        return '?';
    }
    std::vector<std::shared_ptr<BoxCollider>> colliders;
};

TEST_F(ContactSetDiff, EnteredStayedAndExitedInSetOrder) {
    struct Case {
        const char* before;
        const char* after;
        const char* entered;
        const char* stayed;
        const char* exited;
    };
    const Case cases[] = {
        {"", "ab", "ab", "", ""},
        {"ab", "ab", "", "ab", ""},
        {"ab", "", "", "", "ab"},
        {"ab", "ba", "", "ab", ""},            // order within a pair does not matter
        {"", "cd ab ab ba", "ab cd", "", ""},  // repeats count once, sorted
        {"ab cd", "bc cd", "bc", "cd", "ab"},
        {"ab ac ad", "ad", "", "ad", "ab ac"},
        {"ab", "AB", "AB", "", "ab"},  // trigger kind changed
        {"AB cd", "AB", "", "AB", "cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        ContactSet set;
        ContactChanges changes;
        auto first = pairs(c.before);
        set.replace(first, changes);
        auto second = pairs(c.after);
        set.replace(second, changes);
        EXPECT_EQ(describe(changes.entered), c.entered);
        EXPECT_EQ(describe(changes.stayed), c.stayed);
        EXPECT_EQ(describe(changes.exited), c.exited);
        EXPECT_TRUE(second.empty());
    }
}

TEST_F(ContactSetDiff, RemovingAColliderTakesOutOnlyItsPairsAndKeepsTheOrder) {
    ContactSet set;
    ContactChanges changes;
    auto next = pairs("ab ac bc bd cd");
    set.replace(next, changes);
    std::vector<Contact> removed;
    set.remove(at('b'), removed);
    EXPECT_EQ(describe(removed), "ab bc bd");
    EXPECT_EQ(describe(set.contacts()), "ac cd");
    EXPECT_TRUE(set.contains(at('d'), at('c')));
    EXPECT_FALSE(set.contains(at('a'), at('b')));

    // What was removed is not an exit of the next step; it is simply gone.
    auto again = pairs("ac cd");
    set.replace(again, changes);
    EXPECT_EQ(describe(changes.exited), "");
    EXPECT_EQ(describe(changes.stayed), "ac cd");
}

// Steps that hand over the very pairs of the step before keep them all staying; one that
// follows a removal or a clear sees the pairs that came back enter again.
TEST_F(ContactSetDiff, TheSamePairsAgainStayUnlessTheSetChangedMeanwhile) {
    ContactSet set;
    ContactChanges changes;
    auto step = [&](const char* text) {
        auto next = pairs(text);
        set.replace(next, changes);
        return describe(changes.entered) + " | " + describe(changes.stayed) + " | " +
               describe(changes.exited);
    };
    EXPECT_EQ(step("cd ab"), "ab cd |  | ");
    EXPECT_EQ(step("cd ab"), " | ab cd | ");
    EXPECT_EQ(step("cd ab"), " | ab cd | ");
    std::vector<Contact> removed;
    set.remove(at('b'), removed);
    EXPECT_EQ(step("cd ab"), "ab | cd | ");
    set.clear();
    EXPECT_EQ(step("cd ab"), "ab cd |  | ");
    EXPECT_EQ(step("cd AB"), "AB | cd | ab");
    EXPECT_EQ(step("cd AB"), " | AB cd | ");
}

#ifndef NDEBUG
// A pair of a collider with itself is a backend's bug; builds that check stop at it.
TEST_F(ContactSetDiff, APairOfAColliderWithItselfStopsACheckingBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(pairs("aa"), "assertion failed: .*two different colliders");
}
#endif

}  // namespace
}  // namespace rc
