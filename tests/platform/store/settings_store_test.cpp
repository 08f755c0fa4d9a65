/*
 * Exercises SettingsStore, which keeps ints, floats, texts and events in memory and writes changes
 * to an SQLite file in batches. Tests usually write through one store, flush or destroy it, then
 * look through a second store or through raw SQL on a separate connection, which sees just what
 * was committed. Flush timing follows two fixture fields given to the store as callbacks, so time
 * between frames passes when a test changes them; the closing test with a held lock sleeps for
 * real. The fixture's temporary folder holds the save and whatever is moved aside.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// A save folder of its own per test, a clock the test moves by hand, and the file's raw rows.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "roadcrew-store-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs the string's
        // own writable buffer, and dir must be taken from tmpl after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = (dir / "save.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, so cleanup cannot turn a
        // finished test into an exception.
        fs::remove_all(dir, ec);
    }

    SettingsStoreConfig config() {
        SettingsStoreConfig c;
        // Both clocks read the fixture's fields at the time of the call, so a change to now or
        // wallNow reaches a store that is already open. They capture this, so a store must not
        // outlive the fixture.
        c.clock = [this] { return now; };
        c.wallClock = [this] { return wallNow; };
        return c;
    }
    std::unique_ptr<SettingsStore> openStore() {
        return std::make_unique<SettingsStore>(file, config());
    }
    void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Files next to the save whose name starts with "save.db.corrupt-" and has no log suffix.
    std::vector<fs::path> asideFiles() {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            // A write-ahead log set aside next to its database is skipped, so one bad save counts
            // as one file even when it had a log.
            if (name.rfind("save.db.corrupt-", 0) == 0 && !name.ends_with("-wal")) {
                out.push_back(entry.path());
            }
        }
        return out;
    }
    // The first column of the first row of `sql`, read with a connection of the test's own.
    std::string rawQuery(const std::string& sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        // A statement that fails to compile, a result without rows and a NULL all give an empty
        // string. SQLite turns numbers into text here, so a stored real 2 reads as "2.0". The text
        // is copied before finalize, which ends the life of SQLite's pointer.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }
    // Runs one or several statements separated by semicolons. Opening creates the file when it
    // does not exist, which lets the bad-file cases build a foreign database from nothing.
    void rawExec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    fs::path dir;
    std::string file;
    // Seconds on the clock that spaces out flushes; wallNow is the separate clock that stamps
    // events. Keeping them apart lets a test move one without touching the other.
    double now = 100;
    double wallNow = 1'700'000'000;
};

// ---- reading and writing --------------------------------------------------------------

TEST_F(SettingsStoreTest, AbsentKeysReadTheFallback) {
    // A store made without a path needs no file, so tests of pure reading and writing use this
    // form.
    SettingsStore store;
    EXPECT_FALSE(store.hasKey("Volume"));
    EXPECT_EQ(store.getInt("Volume"), 0);
    EXPECT_EQ(store.getFloat("Volume"), 0.0f);
    EXPECT_EQ(store.getInt("Volume", 7), 7);
    EXPECT_EQ(store.getFloat("Volume", 0.5f), 0.5f);
    EXPECT_FALSE(store.pending());
}

TEST_F(SettingsStoreTest, WritesAreReadBackBeforeAnyFlush) {
    auto store = openStore();
    store->setInt("Level", 12);
    store->setFloat("Volume", 0.75f);
    EXPECT_EQ(store->getInt("Level"), 12);
    EXPECT_EQ(store->getFloat("Volume"), 0.75f);
    EXPECT_TRUE(store->hasKey("Level"));
    EXPECT_EQ(store->flushCount(), 0u);
    EXPECT_TRUE(store->pending());
    store->setInt("Level", -3);
    EXPECT_EQ(store->getInt("Level"), -3);
}

TEST_F(SettingsStoreTest, AReadSeesEveryWriteAtOnceAndTheListGoesByKey) {
    // Keys that share beginnings, read through views cut from longer texts: a read must
    // find exactly its key, and see each change made before it.
    SettingsStore store;
    const std::string text = "Reward12Reward1Reward";
    // The views cover characters 0 to 7, 8 to 14 and 15 to 20 of the text. The first two are
    // followed by more letters and not by a terminator, so a lookup that ignored the view's length
    // would search for a longer key.
    const std::string_view reward12(text.data(), 8), reward1(text.data() + 8, 7),
        reward(text.data() + 15, 6);
    store.setInt("Reward12", 3);
    store.setInt("Reward", 1);
    store.setFloat("Reward1", 0.5f);
    struct Step {
        const char* what;
        std::function<void()> change;
        int reward12, reward;
        float reward1;
    };
    // The steps run in order on the same store, and each row of expected values builds on the one
    // before. -1 is the fallback, so it means the key is absent or holds the other kind: "kind
    // changed" makes Reward1 an int, and its float read falls back. Reopening on ":memory:" starts
    // an empty database.
    const Step steps[] = {
        {"as written", [] {}, 3, 1, 0.5f},
        {"int changed", [&] { store.setInt("Reward12", 4); }, 4, 1, 0.5f},
        {"kind changed", [&] { store.setInt("Reward1", 2); }, 4, 1, -1.0f},
        {"deleted", [&] { store.deleteKey(reward); }, 4, -1, -1.0f},
        {"written again", [&] { store.setInt(reward, 6); }, 4, 6, -1.0f},
        {"all deleted", [&] { store.deleteAll(); }, -1, -1, -1.0f},
        {"after all", [&] { store.setFloat(reward1, 2.5f); }, -1, -1, 2.5f},
        {"reopened", [&] { store.open(":memory:"); }, -1, -1, -1.0f},
        {"after reopening", [&] { store.setInt(reward12, 9); }, 9, -1, -1.0f},
        {"one deleted among many",
         [&] {
             // The 64 extra keys make the deletion happen among many entries, so removing Reward12
             // must not disturb finding Reward, which is then written as 5.
             for (int i = 0; i < 64; ++i) store.setInt("Other" + std::to_string(i), i);
             store.deleteKey("Reward12");
             store.setInt("Reward", 5);
         },
         -1, 5, -1.0f},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(store.getInt(reward12, -1), step.reward12) << step.what;
        EXPECT_EQ(store.getInt(reward, -1), step.reward) << step.what;
        EXPECT_EQ(store.getFloat(reward1, -1.0f), step.reward1) << step.what;
        // Comparing with -1 works here because Reward12 is written as an int throughout and none
        // of its values is -1.
        EXPECT_EQ(store.hasKey(reward12), step.reward12 != -1) << step.what;
    }
    SettingsStore listed;
    listed.setInt("b", 2);
    listed.setFloat("Reward1", 1);
    listed.setInt("a", 1);
    listed.setInt("Reward", 0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : listed.settings()) keys.push_back(key);
    // The order is by character code: capitals come before small letters, and a key comes before a
    // longer one that starts with it. The order of writing, b first, has no influence.
    EXPECT_EQ(keys, (std::vector<std::string>{"Reward", "Reward1", "a", "b"}));
}

// A key read while absent, again and again as a script does every frame, is seen the
// moment it is there: written (as either kind), written back after a deletion, or found in
// a file opened since. Other absent keys read meanwhile (more than a few) change nothing.
TEST_F(SettingsStoreTest, AKeyReadWhileAbsentIsSeenTheMomentItIsThere) {
    {
        // Writes the file that the last case opens. The block ends the store's life, which saves
        // Taught before any case runs.
        auto saved = openStore();
        saved->setInt("Taught", 4);
    }
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> before;  // with "Taught" absent after it
        std::function<void(SettingsStore&)> change;
        int taught;
        float taughtFloat;
    };
    const Case cases[] = {
        {"written as an int", [](SettingsStore&) {},
         [](SettingsStore& s) { s.setInt("Taught", 1); }, 1, -1.0f},
        {"written as a float", [](SettingsStore&) {},
         [](SettingsStore& s) { s.setFloat("Taught", 0.5f); }, -1, 0.5f},
        {"another key written first", [](SettingsStore&) {},
         [](SettingsStore& s) {
             s.setInt("Other", 1);
             s.setInt("Taught", 2);
         },
         2, -1.0f},
        {"written back after its deletion",
         [](SettingsStore& s) {
             s.setInt("Taught", 7);
             s.deleteKey("Taught");
         },
         [](SettingsStore& s) { s.setInt("Taught", 3); }, 3, -1.0f},
        {"one key gone and this one come: the same count of keys",
         [](SettingsStore& s) { s.setInt("Gone", 1); },
         [](SettingsStore& s) {
             // Removing Gone and adding Taught leaves the count at one key. A store that remembers
             // a failed lookup therefore cannot rely on the number of keys to tell that something
             // changed.
             s.deleteKey("Gone");
             s.setInt("Taught", 5);
         },
         5, -1.0f},
        {"written after all were deleted",
         [](SettingsStore& s) {
             s.setInt("Taught", 7);
             s.deleteAll();
         },
         [](SettingsStore& s) { s.setInt("Taught", 6); }, 6, -1.0f},
        {"found in the file opened", [](SettingsStore&) {}, [&](SettingsStore& s) { s.open(file); },
         4, -1.0f},
    };
    for (const Case& c : cases) {
        SettingsStore store;
        c.before(store);
        // Repeating the misses gives a remembered "absent" answer the chance to form, and the five
        // other keys give it the chance to be pushed out. Both kinds are read because the later
        // write may be of either.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(store.getInt("Taught", -1), -1) << c.what;
            EXPECT_EQ(store.getFloat("Taught", -1.0f), -1.0f) << c.what;
            for (const char* other : {"A", "B", "C", "D", "E"}) EXPECT_EQ(store.getInt(other), 0);
        }
        c.change(store);
        EXPECT_EQ(store.getInt("Taught", -1), c.taught) << c.what;
        EXPECT_EQ(store.getFloat("Taught", -1.0f), c.taughtFloat) << c.what;
        EXPECT_EQ(store.getInt("A", -1), -1) << c.what << ": an absent key stays absent";
    }
}

TEST_F(SettingsStoreTest, ReadingTheOtherKindGivesTheFallback) {
    SettingsStore store;
    store.setInt("Count", 4);
    store.setFloat("Volume", 0.5f);
    // Kinds are not converted into one another: the int 4 does not read as 4.0f but as the
    // caller's fallback, or zero when none is given. hasKey() ignores the kind.
    EXPECT_EQ(store.getFloat("Count"), 0.0f);
    EXPECT_EQ(store.getFloat("Count", 9.0f), 9.0f);
    EXPECT_EQ(store.getInt("Volume"), 0);
    EXPECT_EQ(store.getInt("Volume", 9), 9);
    EXPECT_TRUE(store.hasKey("Count"));
    EXPECT_TRUE(store.hasKey("Volume"));

    // Setting the other kind replaces the key and its kind.
    store.setFloat("Count", 1.5f);
    EXPECT_EQ(store.getFloat("Count"), 1.5f);
    EXPECT_EQ(store.getInt("Count", -1), -1);
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeletedAfterARestart) {
    {
        auto store = openStore();
        store->setInt("A", 1);
        store->setInt("B", 2);
        store->setFloat("C", 3.0f);
        store->flush();
        // The deletion comes after the flush that put A in the file, so it has to remove a stored
        // row. No flush follows by hand; the store's destructor at the end of the block writes it.
        store->deleteKey("A");
        EXPECT_FALSE(store->hasKey("A"));
        EXPECT_EQ(store->getInt("A", -1), -1);
    }
    {
        auto store = openStore();
        EXPECT_FALSE(store->hasKey("A"));
        EXPECT_EQ(store->getInt("B"), 2);
        // Deletes keys that were loaded from the file and not set in this run, so clearing memory
        // alone would let them return at the next opening.
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("B"));
        EXPECT_FALSE(store->hasKey("C"));
    }
    auto store = openStore();
    EXPECT_FALSE(store->hasKey("B"));
    EXPECT_FALSE(store->hasKey("C"));
    EXPECT_EQ(rawQuery("SELECT count(*) FROM settings"), "0");
}

TEST_F(SettingsStoreTest, DeletingWhatIsNotThereWritesNothing) {
    SettingsStore store;
    store.deleteKey("Nothing");
    store.deleteAll();
    EXPECT_FALSE(store.pending());
    // With nothing pending, flush() succeeds without opening a transaction, which is why it
    // returns true while the count stays at zero.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.flushCount(), 0u);
}

// ---- surviving a restart --------------------------------------------------------------

TEST_F(SettingsStoreTest, ValuesSurviveARestartWithTheirKinds) {
    struct Case {
        const char* key;
        // Set for a case stored as an int; when empty, the case is a float and f holds its value.
        std::optional<int> i;
        float f;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"zero", 0, 0},
        {"negative", -42, 0},
        {"intMax", std::numeric_limits<int>::max(), 0},
        {"intMin", std::numeric_limits<int>::min(), 0},
        {"tenth", std::nullopt, 0.1f},
        {"negZero", std::nullopt, -0.0f},
        {"floatMax", std::nullopt, std::numeric_limits<float>::max()},
        {"denormal", std::nullopt, std::numeric_limits<float>::denorm_min()},
        {"infinity", std::nullopt, -inf},
        {"nan", std::nullopt, std::numeric_limits<float>::quiet_NaN()},
        {"wholeFloat", std::nullopt, 3.0f},
    };
    {
        auto store = openStore();
        for (const Case& c : cases) {
            if (c.i)
                store->setInt(c.key, *c.i);
            else
                store->setFloat(c.key, c.f);
        }
    }  // the destructor flushes
    auto store = openStore();
    EXPECT_TRUE(store->lastWarning().empty()) << store->lastWarning();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(store->hasKey(c.key));
        if (c.i) {
            EXPECT_EQ(store->getInt(c.key), *c.i);
            EXPECT_EQ(store->getFloat(c.key, 99.0f), 99.0f);
        } else {
            float got = store->getFloat(c.key);
            // NaN differs from itself, so it needs its own check. The other floats are compared
            // bit by bit, because == would accept 0.0f where -0.0f was saved.
            if (std::isnan(c.f))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(c.f));
            EXPECT_EQ(store->getInt(c.key, 99), 99);
        }
    }
    // Reloaded values compare equal to themselves: writing them again is free.
    for (const Case& c : cases) {
        // NaN makes this more than a plain != test: the store has to treat a NaN written over a
        // NaN as no change, or the key would be pending again after each write.
        if (c.i)
            store->setInt(c.key, *c.i);
        else
            store->setFloat(c.key, c.f);
    }
    EXPECT_FALSE(store->pending());
}

TEST_F(SettingsStoreTest, OddKeysRoundTrip) {
    // Quotes, SQL text and placeholder signs would break a statement built by pasting keys
    // together. The explicit length 8 keeps the zero byte inside the key, which must stay apart
    // from plain "nul", just as "Key" must stay apart from "key".
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE settings; --",
        "",
        "with space",
        "tab\tand\nnewline",
        "%s %d ?1 :name @x $y",
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",  // Cyrillic
        std::string("nul\0byte", 8),
        "nul",
        "Key",
        "key",
    };
    {
        auto store = openStore();
        // Values start at 1 so that no key holds 0, the result getInt() gives for a key it cannot
        // find.
        for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 1);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->rowsWritten(), keys.size());
    }
    auto store = openStore();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(keys[i]));
        EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(rawQuery("SELECT count(*) FROM settings"), std::to_string(keys.size()));
}

TEST_F(SettingsStoreTest, TheFileIsInWalMode) {
    auto store = openStore();
    store->setInt("A", 1);
    store->flush();
    // WAL mode is recorded in the database file itself, so a second connection that sets nothing
    // still reports it.
    EXPECT_EQ(rawQuery("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(rawQuery("SELECT kind || ':' || value FROM settings WHERE key = 'A'"), "int:1");
}

// ---- what a flush costs ---------------------------------------------------------------

TEST_F(SettingsStoreTest, UnchangedWritesCostNoRowsAndNoTransaction) {
    auto store = openStore();
    store->setFloat("Volume", 0.5f);
    store->setInt("Quality", 2);
    store->flush();
    ASSERT_EQ(store->rowsWritten(), 2u);
    ASSERT_EQ(store->flushCount(), 1u);

    // A menu writing the same values every frame for ten seconds.
    for (int frame = 0; frame < 600; ++frame) {
        // 600 steps of 1/60 s pass ten seconds, far more than the 0.25 s flush interval. It is
        // therefore the unchanged values, not the throttling, that keep the counts where they
        // were.
        now += 1.0 / 60;
        store->setFloat("Volume", 0.5f);
        store->setInt("Quality", 2);
        EXPECT_FALSE(store->pending());
        store->endFrame();
    }
    store->sceneUnloading();
    store->flush();
    EXPECT_EQ(store->rowsWritten(), 2u);
    EXPECT_EQ(store->flushCount(), 1u);

    // The same holds for values loaded from the file.
    store.reset();
    // The first store is destroyed before this one opens, so the comparison values come from the
    // file and not from an earlier write in memory.
    store = openStore();
    store->setFloat("Volume", 0.5f);
    store->setInt("Quality", 2);
    EXPECT_FALSE(store->pending());
}

TEST_F(SettingsStoreTest, ChangedKeysGoInOneTransaction) {
    auto store = openStore();
    store->setInt("A", 1);
    store->setInt("B", 2);
    store->setFloat("C", 3.5f);
    store->setInt("A", 5);  // changed twice, written once
    store->appendEvent("level_start", {{"level", 3}});
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->flushCount(), 1u);
    // A, B and C make three rows: the second write to A replaces the waiting one, and the event is
    // not counted although it goes in the same transaction.
    EXPECT_EQ(store->rowsWritten(), 3u);
    EXPECT_FALSE(store->pending());
    // The inner query sorts first so that the joined text comes out in key order and can be
    // compared as one string.
    EXPECT_EQ(rawQuery("SELECT group_concat(key || '=' || value, ',') FROM "
                       "(SELECT key, value FROM settings ORDER BY key)"),
              "A=5,B=2,C=3.5");

    // An update and a deletion count as one row each, which takes the total from 3 to 5.
    store->setInt("B", 20);
    store->deleteKey("C");
    store->flush();
    EXPECT_EQ(store->flushCount(), 2u);
    EXPECT_EQ(store->rowsWritten(), 5u);
}

// Float changes (the volume sliders, set every frame while dragged) batch by the interval.
TEST_F(SettingsStoreTest, EndFrameFlushesAtMostOncePerInterval) {
    auto store = openStore();
    store->endFrame();
    EXPECT_EQ(store->flushCount(), 0u) << "nothing changed, nothing to write";

    // This flush happens at 100 on the test clock, and the interval is measured from it. Nothing
    // had been flushed before, so there was no interval to wait for.
    store->setFloat("A", 1);
    store->endFrame();
    EXPECT_EQ(store->flushCount(), 1u) << "the first change is written at the end of its frame";

    // 100, 100.125, 100.1875 and 100.25 are exact in binary, so the difference at the boundary is
    // exactly 0.25 and no rounding decides whether the interval has passed.
    now = 100.125;
    store->setFloat("A", 2);
    store->endFrame();
    now = 100.1875;
    store->setFloat("B", 1);
    store->endFrame();
    now = 100.2375;
    store->endFrame();
    EXPECT_EQ(store->flushCount(), 1u) << "still inside the interval";
    EXPECT_TRUE(store->pending());

    now = 100.25;  // 0.25 s after the first flush
    store->endFrame();
    EXPECT_EQ(store->flushCount(), 2u);
    // One row from the first flush, then A and B together in the second. A's change and B's, made
    // in different frames, shared one transaction.
    EXPECT_EQ(store->rowsWritten(), 3u);
    EXPECT_FALSE(store->pending());
}

TEST_F(SettingsStoreTest, SceneChangeAndExitFlushInsideTheInterval) {
    {
        auto store = openStore();
        store->setFloat("A", 1);
        store->endFrame();
        ASSERT_EQ(store->flushCount(), 1u);

        store->setFloat("A", 2);
        store->endFrame();  // throttled
        ASSERT_EQ(store->flushCount(), 1u);
        // The clock has not moved since the first flush, so endFrame() holds the change back. A
        // scene change ignores the interval and writes at once.
        store->sceneUnloading();
        EXPECT_EQ(store->flushCount(), 2u);
        EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'A'"), "2.0");

        store->setFloat("A", 3);
        store->endFrame();  // throttled again; the destructor has to write it
        // The count is read before the block ends; afterwards the raw query must find 3.0, which
        // shows the destructor wrote the held-back value.
        EXPECT_EQ(store->flushCount(), 2u);
    }
    EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'A'"), "3.0");
}

// What a player earns is an int (unlocks, the score, rewards, tutorials seen): it is in the
// file at the end of the frame it changed in, so a kill right after the dialog opens keeps it.
TEST_F(SettingsStoreTest, IntsAndDeletionsAreWrittenAtTheEndOfTheirFrame) {
    auto store = openStore();
    store->setFloat("Volume", 0.5f);
    store->endFrame();
    ASSERT_EQ(store->flushCount(), 1u);

    struct Step {
        const char* what;
        std::function<void(SettingsStore&)> change;
        bool writtenAtOnce;
    };
    const Step steps[] = {
        {"a float waits for the interval", [](SettingsStore& s) { s.setFloat("Volume", 0.75f); },
         false},
        {"an unlock", [](SettingsStore& s) { s.setInt("UnlockedLevels", 3); }, true},
        {"the score", [](SettingsStore& s) { s.setInt("TotalScore", 900); }, true},
        {"a deleted key", [](SettingsStore& s) { s.deleteKey("TotalScore"); }, true},
        {"the same int again", [](SettingsStore& s) { s.setInt("UnlockedLevels", 3); }, false},
    };
    // The count starts at 1 and goes 1, 2, 3, 4, 4 through the steps. The five steps together take
    // about 0.08 s, so the interval never runs out and each rise comes from an int or a deletion.
    uint64_t flushes = store->flushCount();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        now += 1.0 / 60;  // well inside the interval
        step.change(*store);
        store->endFrame();
        if (step.writtenAtOnce) ++flushes;
        EXPECT_EQ(store->flushCount(), flushes);
    }
    EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'UnlockedLevels'"), "3");
    EXPECT_EQ(rawQuery("SELECT count(*) FROM settings WHERE key = 'TotalScore'"), "0");
    // Volume was held back in the first step and no later step touches it. The flush caused by the
    // unlock writes whatever is pending, so the slider's value goes with it.
    EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'Volume'"), "0.75")
        << "the waiting float went with the int";
}

// ---- texts -----------------------------------------------------------------------------

// Texts (the key bindings) are kept across runs in a table the first text makes; a save
// from before texts opens as it was and gains the table only when one is written.
TEST_F(SettingsStoreTest, TextsAreSavedInATableOfTheirOwn) {
    {
        auto store = openStore();
        store->setInt("TotalScore", 40);
        ASSERT_TRUE(store->flush());
    }
    // Asks the schema and not the table, because a query on a table that does not exist would fail
    // and also give an empty string.
    EXPECT_EQ(rawQuery("SELECT count(*) FROM sqlite_schema WHERE name = 'texts'"), "0");
    {
        auto store = openStore();
        EXPECT_FALSE(store->hasText("keys.Accelerate.1"));
        EXPECT_EQ(store->getText("keys.Accelerate.1", "Up"), "Up");
        store->setText("keys.Accelerate.1", "G");
        // An empty text is a value of its own and not a deletion: after the restart hasText()
        // still reports this key, and its row is the one left at the end.
        store->setText("keys.Brake.2", "");
        EXPECT_TRUE(store->pending());
        store->endFrame();  // written at the end of the frame, as an int would be
        EXPECT_FALSE(store->pending());
        store->setText("keys.Brake.2", "");  // the same again writes nothing
        EXPECT_FALSE(store->pending());
    }
    EXPECT_EQ(rawQuery("SELECT value FROM texts WHERE key = 'keys.Accelerate.1'"), "G");
    {
        auto store = openStore();
        EXPECT_EQ(store->getInt("TotalScore"), 40);
        EXPECT_EQ(store->getText("keys.Accelerate.1"), "G");
        EXPECT_TRUE(store->hasText("keys.Brake.2"));
        // The deletion reaches the texts table through the same flush that saves settings.
        store->deleteText("keys.Accelerate.1");
        ASSERT_TRUE(store->flush());
    }
    EXPECT_EQ(rawQuery("SELECT count(*) FROM texts"), "1");
}

// A texts table that is not the game's loses no progress: the settings load and save as
// ever, only the texts stay in memory, and the warning says so.
TEST_F(SettingsStoreTest, AForeignTextsTableKeepsTheSettings) {
    {
        auto store = openStore();
        store->setInt("UnlockedLevels", 6);
        ASSERT_TRUE(store->flush());
    }
    // Added by hand after the first store has closed, so the settings are valid and the columns of
    // texts are the single thing wrong with the file.
    rawExec("CREATE TABLE texts (name TEXT, body BLOB, extra INTEGER)");
    auto store = openStore();
    EXPECT_EQ(store->getInt("UnlockedLevels"), 6);
    EXPECT_NE(store->lastWarning().find("'texts' has other columns"), std::string::npos)
        << store->lastWarning();
    EXPECT_TRUE(asideFiles().empty()) << "the save was moved aside for its texts";
    store->setText("keys.Door.1", "Q");
    store->setInt("UnlockedLevels", 7);
    // The flush must report success although the text cannot be stored; otherwise the unlock
    // written along with it would seem unsaved.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getText("keys.Door.1"), "Q");
    EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'UnlockedLevels'"), "7");
}

TEST_F(SettingsStoreTest, TheEngineFlushesAtTheEndOfAFrame) {
    Engine engine;
    auto& store = engine.addSystem<SettingsStore>(file, config());
    store.setFloat("Volume", 0.25f);
    // Nothing here calls endFrame() or flush(), and the engine is still alive at the query below,
    // so the row can have come only from this frame and not from a destructor.
    engine.frame(1.0 / 60);
    EXPECT_EQ(store.flushCount(), 1u);
    EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'Volume'"), "0.25");
}

TEST_F(SettingsStoreTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    auto store = openStore();
    store->setInt("A", 1);
    store->flush();

    // Another connection holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything. The store can
    // keep its file open, but its own transaction cannot start until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->setInt("A", 2);
    store->appendEvent("quit", {});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->pending());
    // The count covers flushes that succeeded, so the failed one leaves it at 1. Memory already
    // holds the new value, which is why getInt() below gives 2 while the file still has 1.
    EXPECT_EQ(store->flushCount(), 1u);
    EXPECT_NE(store->lastWarning().find(file), std::string::npos) << store->lastWarning();
    EXPECT_NE(err.find(file), std::string::npos) << err;
    EXPECT_EQ(store->getInt("A"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->pending());
    EXPECT_EQ(store->flushCount(), 2u);
    EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'A'"), "2");
    // One event proves two things: the failed flush did not drop it, and the second attempt did
    // not write it twice.
    EXPECT_EQ(rawQuery("SELECT count(*) FROM events"), "1");
}

// A value edited into the file by hand that no int holds reads as the fallback, with a
// message naming it; it is not cut to its low 32 bits. The ints at the ends of the range
// still read.
TEST_F(SettingsStoreTest, StoredValuesOutOfRangeReadAsTheFallback) {
    {
        auto store = openStore();
        // Besides giving a value to keep, this first write makes the store create its tables,
        // which the raw inserts below need.
        store->setInt("Keep", 1);
    }
    struct Case {
        const char* key;
        const char* kind;
        const char* sql;  ///< the stored value
        bool readable;
    };
    // Cutting to 32 bits would turn 2^32 + 7 into 7, 2^40 into 0 and -2147483649 into 2147483647,
    // all of which look like real values. Text and fractions are refused for an int as well, while
    // both ends of the range are accepted.
    const Case cases[] = {
        {"TwoToThe40", "int", "1099511627776", false},
        {"TwoToThe32Plus7", "int", "4294967303", false},
        {"BelowTheLeast", "int", "-2147483649", false},
        {"Text", "int", "'12'", false},
        {"Real", "int", "1.5", false},
        {"Most", "int", "2147483647", true},
        {"Least", "int", "-2147483648", true},
        {"TextFloat", "float", "'abc'", false},
    };
    for (const Case& c : cases)
        rawExec(std::string("INSERT INTO settings (key, kind, value) VALUES ('") + c.key + "', '" +
                c.kind + "', " + c.sql + ")");
    testing::internal::CaptureStderr();
    auto store = openStore();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->getInt("Keep"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (std::string(c.kind) == "float") {
            EXPECT_EQ(store->getFloat(c.key, -1.0f), -1.0f);
        } else if (c.readable) {
            EXPECT_EQ(std::to_string(store->getInt(c.key, -1)), c.sql);
        } else {
            EXPECT_EQ(store->getInt(c.key, -1), -1);
        }
        // Works in both directions: an unreadable key has to be named in quotes, and a readable
        // one must not be mentioned.
        EXPECT_EQ(err.find(std::string("'") + c.key + "'") != std::string::npos, !c.readable)
            << err;
    }
    store->flush();
    // Nine rows were in the file, Keep and the eight cases. Keep, Most and Least remain.
    EXPECT_EQ(rawQuery("SELECT count(*) FROM settings"), "3") << "the bad values are dropped";
}

// Another process holding the file's lock at exit: the store waits for it, and when the
// lock is not let go in time says which changes are not saved.
TEST_F(SettingsStoreTest, CloseWaitsForTheLockAndNamesWhatIsLost) {
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "the lock is let go in 0.3 s" : "the lock is held");
        // The second round must not begin with the save of the first, or its values would blur
        // which round wrote what.
        fs::remove(file);
        SettingsStoreConfig cfg = config();
        // One second lies between the two times at which the lock is released, 0.3 s and 1.5 s.
        // The first round therefore succeeds while waiting and the second gives up before the
        // release.
        cfg.closeWait = 1.0;
        auto store = std::make_unique<SettingsStore>(file, cfg);
        store->setInt("A", 1);
        ASSERT_TRUE(store->flush());

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The thread uses this connection for the rollback, and it captures local variables by
        // reference. The test leaves the connection alone until join() returns, and closes it
        // afterwards.
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(letGo ? 300 : 1500));
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        store->setInt("A", 2);
        store->setFloat("Volume", 0.5f);
        store->appendEvent("quit", {});
        testing::internal::CaptureStderr();
        // The destructor makes the last attempt to save, so the captured output covers just the
        // closing. The three changes before it were not flushed.
        store.reset();
        const std::string err = testing::internal::GetCapturedStderr();
        holder.join();
        sqlite3_close(other);
        if (letGo) {
            EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'A'"), "2");
            EXPECT_EQ(rawQuery("SELECT count(*) FROM events"), "1");
            EXPECT_EQ(err.find("closing without saving"), std::string::npos) << err;
        } else {
            // The thread was joined first, so the lock is gone by now and the query reads what was
            // committed: the 1 from before the lock was taken.
            EXPECT_EQ(rawQuery("SELECT value FROM settings WHERE key = 'A'"), "1");
            EXPECT_NE(err.find("closing without saving to '" + file + "'"), std::string::npos)
                << err;
            // A and Volume are the two settings and "quit" the one event. The message gives names
            // as well as counts, so a player's report tells what was lost.
            EXPECT_NE(err.find("2 changed settings (A, Volume) and 1 analytics event are lost"),
                      std::string::npos)
                << err;
        }
    }
}

// ---- bad files ------------------------------------------------------------------------

// Each case leaves a bad file at the save path; the store must move it aside, say so and start
// empty on a new file.
TEST_F(SettingsStoreTest, ABadFileIsMovedAsideAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        // Runs after the folder for its case is made. It reads the fixture's file field when
        // called, so it writes to the new path and not to the one that was current when the table
        // was built.
        std::function<void()> spoil;
        const char* reason;  // part of the warning
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [this] {
             std::string junk;
             for (int i = 0; i < 300; ++i) junk += "not a save file \x01\x02\xff ";
             writeBytes(file, junk);
         },
         "not a readable database"},
        {"a few bytes", [this] { writeBytes(file, "xyz"); }, "not a readable database"},
        {"another program's database", [this] { rawExec("CREATE TABLE settings (a, b)"); },
         "this game's settings"},
        {"same tables, other columns",
         [this] {
             rawExec(
                 "CREATE TABLE settings (key TEXT PRIMARY KEY, value);"
                 "CREATE TABLE events (id INTEGER PRIMARY KEY, time REAL, name TEXT);"
                 "CREATE TABLE event_params (event_id, seq, key, value);"
                 "PRAGMA user_version = 1;");
         },
         "wrong schema"},
        {"a newer game's file",
         [this] {
             { SettingsStore(file, config()).setInt("A", 1); }
             // The store in the line above is a temporary that saves and closes at once, leaving a
             // valid file. Raising the version number is then the one thing that makes it
             // unacceptable.
             rawExec("PRAGMA user_version = 9");
         },
         "newer version"},
        {"a damaged page",
         [this] {
             {
                 SettingsStore store(file, config());
                 // 2000 keys make the file larger than the 12288 bytes the damage needs. The block
                 // closes the store before the bytes are read, so the rows have been saved by
                 // then.
                 for (int i = 0; i < 2000; ++i) store.setInt("key" + std::to_string(i), i);
             }
             std::string bytes = readBytes(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4096 to 12287. The SQLite header at the start stays intact, so the
             // file is still recognised as a database and the damage has to be found by the
             // content check.
             for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             writeBytes(file, bytes);
         },
         "failed its quick check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes a new folder for the case, so a file moved aside earlier cannot add to the count.
        // The framework's own TearDown() after the test removes the last folder.
        TearDown();
        SetUp();
        c.spoil();
        ASSERT_TRUE(fs::exists(file));
        // Read before the store opens, since opening renames the bad file and puts a new one at
        // this path.
        std::string original = readBytes(file);

        testing::internal::CaptureStderr();
        auto store = openStore();
        std::string err = testing::internal::GetCapturedStderr();

        std::vector<fs::path> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0].string()), original) << "the bad file is kept as it was";
        // This may refer to text inside the store, so it is used up before the reset below
        // destroys that store.
        const std::string& warning = store->lastWarning();
        EXPECT_NE(warning.find(file), std::string::npos) << warning;
        EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_NE(err.find(warning), std::string::npos) << err;

        EXPECT_TRUE(store->persistent());
        // A and key5 were written by the cases with the newer version and the damaged page;
        // finding either would mean the rejected file had been loaded.
        EXPECT_FALSE(store->hasKey("A"));
        EXPECT_FALSE(store->hasKey("key5"));
        store->setInt("Fresh", 1);
        store.reset();
        // The second opening shows that the replacement is a sound save: no warning, and the value
        // written after the recovery is there.
        store = openStore();
        EXPECT_TRUE(store->lastWarning().empty()) << store->lastWarning();
        EXPECT_EQ(store->getInt("Fresh"), 1);
    }
}

TEST_F(SettingsStoreTest, AnEmptyFileIsANewSaveNotABadOne) {
    // SQLite treats a file of zero length as a database without tables, which is also what is left
    // when a save is created but nothing gets written.
    writeBytes(file, "");
    auto store = openStore();
    EXPECT_TRUE(store->lastWarning().empty()) << store->lastWarning();
    EXPECT_TRUE(asideFiles().empty());
    store->setInt("A", 1);
    EXPECT_TRUE(store->flush());
}

TEST_F(SettingsStoreTest, AnUnusablePathFallsBackToMemory) {
    struct Case {
        const char* name;
        std::string path;
    };
    writeBytes((dir / "plain-file").string(), "x");
    fs::create_directory(dir / "a-folder");
    // The first path runs through a regular file, so no folder can be made there. The second names
    // a folder, which exists but cannot be opened as a database; it must not be renamed like a bad
    // save.
    const std::vector<Case> cases = {
        {"inside a regular file", (dir / "plain-file" / "save.db").string()},
        {"a folder", (dir / "a-folder").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        SettingsStore store(c.path, config());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.persistent());
        // path() keeps reporting what was asked for even though the data lives in memory, so
        // persistent() is the way to tell the two apart.
        EXPECT_EQ(store.path(), c.path);
        EXPECT_NE(store.lastWarning().find(c.path), std::string::npos) << store.lastWarning();
        EXPECT_NE(err.find(c.path), std::string::npos) << err;
        EXPECT_TRUE(fs::is_directory(dir / "a-folder")) << "a folder is never moved aside";

        store.setInt("A", 4);
        EXPECT_EQ(store.getInt("A"), 4);
        EXPECT_TRUE(store.flush());
        // A flush into the memory database counts like one to disk, so callers need no separate
        // handling when saving is impossible.
        EXPECT_EQ(store.flushCount(), 1u);
    }
}

// ---- events ---------------------------------------------------------------------------

TEST_F(SettingsStoreTest, EventsAreAppendedAndReadBack) {
    {
        auto store = openStore();
        store->appendEvent("level_start", {{"level", 3}, {"attempt", 1}});
        wallNow += 60;
        store->appendEvent("menu_open", {});
        std::vector<StoredEvent> before = store->events();
        ASSERT_EQ(before.size(), 2u);
        // The id is 0 until the database assigns one, but events() lists waiting events too, in
        // the order they were appended.
        EXPECT_EQ(before[0].id, 0) << "not flushed yet";
        EXPECT_EQ(before[0].name, "level_start");

        store->flush();
        wallNow += 60;
        // Left for the destructor to write, so the list read after the restart mixes an explicit
        // flush with the one at closing. The parameter order and the quotes inside a name have to
        // survive as well.
        store->appendEvent("level_end", {{"level", 3}, {"stars", -2}, {"it's \"odd\"", 7}});
    }
    auto store = openStore();
    std::vector<StoredEvent> events = store->events();
    ASSERT_EQ(events.size(), 3u);

    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].time, 1'700'000'000);
    using Params = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(events[0].params, (Params{{"level", 3}, {"attempt", 1}}));
    EXPECT_EQ(events[1].name, "menu_open");
    // The time is the wall clock at appendEvent(), 60 s after the first event. Both went to the
    // file in the same flush, so the moment of writing is not what is stored.
    EXPECT_EQ(events[1].time, 1'700'000'060);
    EXPECT_TRUE(events[1].params.empty());
    EXPECT_EQ(events[2].name, "level_end");
    EXPECT_EQ(events[2].params, (Params{{"level", 3}, {"stars", -2}, {"it's \"odd\"", 7}}));
    EXPECT_GT(events[0].id, 0);
    EXPECT_LT(events[0].id, events[1].id);
    EXPECT_LT(events[1].id, events[2].id);

    store->deleteAll();
    store->flush();
    EXPECT_EQ(store->events().size(), 3u) << "deleting settings keeps the events";
}

// ---- where the save lives -------------------------------------------------------------

// Sets or clears environment variables and puts them back as they were.
class EnvGuard {
public:
    void set(const char* name, std::optional<std::string> value) {
        // The old value is copied before the change, because the pointer from getenv may not stay
        // valid once the environment is modified. An unset variable is remembered as empty, which
        // apply() turns back into unset.
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        apply(name, value);
    }
    ~EnvGuard() {
        // Goes backwards so that a name set twice ends with its oldest value: after x to y to z,
        // restoring gives y first and then x.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            apply(it->first.c_str(), it->second);
    }

private:
    static void apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SettingsStoreTest, SavePathResolutionOrder) {
    const std::string cli = (dir / "cli" / "mine.db").string();
    const std::string env = (dir / "env" / "other.db").string();
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    const std::string fromXdg = xdg + "/roadcrew/save.db";
    const std::string fromHome = home + "/.local/share/roadcrew/save.db";
    using Opt = std::optional<std::string>;
    struct Case {
        const char* name;
        // The four sources in order of priority. nullopt means not given or unset, whereas an
        // empty string is given but has no content; the cases expect both to be passed over.
        Opt cli, save, xdgHome, homeDir;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"--save wins", cli, env, xdg, home, cli},
        {"then ROADCREW_SAVE", std::nullopt, env, xdg, home, env},
        {"an empty --save is no --save", std::string(), env, xdg, home, env},
        {"then XDG_DATA_HOME", std::nullopt, std::nullopt, xdg, home, fromXdg},
        {"an empty ROADCREW_SAVE is unset", std::nullopt, std::string(), xdg, home, fromXdg},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, home, fromHome},
        {"an empty XDG_DATA_HOME is unset", std::nullopt, std::nullopt, std::string(), home,
         fromHome},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "relative/data", home,
         fromHome},
        {"memory passes through", ":memory:", env, xdg, home, ":memory:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so the environment returns to its former state before the next
        // case sets its own.
        EnvGuard guard;
        guard.set("ROADCREW_SAVE", c.save);
        guard.set("XDG_DATA_HOME", c.xdgHome);
        guard.set("HOME", c.homeDir);
        std::string got = SettingsStore::resolveSavePath(c.cli);
        EXPECT_EQ(got, c.expected);
        if (got != ":memory:") {
            // Resolving a path creates the folders above the save but not the save. No store is
            // opened in this test, so a file at the path could come only from resolveSavePath().
            EXPECT_TRUE(fs::is_directory(fs::path(got).parent_path())) << "folders are created";
            EXPECT_FALSE(fs::exists(got)) << "the file itself is left to open()";
        }
    }
    EXPECT_FALSE(fs::exists("relative")) << "an ignored variable creates nothing";
}

TEST_F(SettingsStoreTest, AResolvedPathOpensAndPersists) {
    EnvGuard guard;
    guard.set("ROADCREW_SAVE", std::nullopt);
    guard.set("XDG_DATA_HOME", (dir / "data").string());
    std::string path = SettingsStore::resolveSavePath(std::nullopt);
    { SettingsStore(path, config()).setInt("Level", 5); }
    // The store above is a temporary inside its own statement, so its destructor has saved the 5
    // and closed the file before this second store reads it.
    EXPECT_EQ(SettingsStore(path, config()).getInt("Level"), 5);
}

}  // namespace
}  // namespace rc
