#pragma once
// The saved settings: ints and floats by string key, kept in memory and written to a SQLite
// file in the user's data folder, plus the table the analytics sink appends events to.
//
// Rules:
//  - Reads and writes touch only the in-memory map; a write is visible to the next read.
//  - Changed keys reach the file in one transaction: at endFrame() at most once per
//    minFlushInterval (about 4 times a second), and always on flush(), sceneUnloading() and
//    destruction. Writing the value a key already holds changes nothing and writes nothing,
//    so a menu that sets "Volume" every frame costs a map lookup.
//  - Ints are what a player earns (unlocks, the score, rewards, tutorials seen), so a
//    changed or deleted int is written at the end of the frame it changed in, whatever the
//    interval; only float changes (the volume sliders) wait for the interval. While writes
//    fail, ints wait for the interval too.
//  - At close the store waits up to closeWait for another process to let the file go; what
//    it still cannot write is named on stderr and in lastWarning().
//  - A stored int out of the 32-bit range (or a value of the wrong type) is a bad value:
//    it reads as the fallback, is named in lastWarning(), and is dropped at the next flush.
//  - Each key has one kind, int or float. Reading it as the other kind gives the fallback, as
//    engines of this kind do; setting it as the other kind replaces it and changes its kind.
//  - A bad save file (unreadable, not a database, failing its quick check, another schema)
//    never stops the game: it is renamed to "<file>.corrupt-<date>-<time>", the reason goes
//    to stderr and lastWarning(), and the store starts empty. If no file can be used at all
//    the store keeps working in memory and says so.
//  - Not thread-safe; the frame loop owns it.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rc {

struct SettingsStoreConfig {
    double minFlushInterval = 0.25;  ///< real seconds between end-of-frame flushes
    double closeWait = 2.0;          ///< real seconds close waits for another process's lock
    std::function<double()> clock;   ///< real seconds, monotonic; empty = steady_clock
    std::function<double()>
        wallClock;  ///< Unix seconds (event times, aside names); empty = system clock
};

/// One analytics event as stored.
struct StoredEvent {
    int64_t id = 0;   ///< row id, increasing with time; 0 while it waits for the next flush
    double time = 0;  ///< Unix seconds when it was appended
    std::string name;
    std::vector<std::pair<std::string, int>> params;  ///< in the order given
};

class SettingsStore : public EngineSystem {
public:
    /// The file the game uses: `cliPath` (--save) if given, else $ROADCREW_SAVE, else
    /// $XDG_DATA_HOME/roadcrew/save.db, else $HOME/.local/share/roadcrew/save.db, else
    /// ./save.db. Empty or relative XDG_DATA_HOME is ignored, as the XDG rules say. Creates the
    /// missing folders of the result; ":memory:" is returned as is.
    static std::string resolveSavePath(std::optional<std::string> cliPath);

    /// An in-memory store: same behaviour and counters, nothing reaches a file.
    SettingsStore();
    /// Opens `path` (":memory:" for none); see open().
    explicit SettingsStore(std::string path, SettingsStoreConfig config = {});
    /// Flushes and closes.
    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Flushes the current file and opens `path`, loading its settings. False if the file was
    /// bad and moved aside, or no file could be used (the store then runs in memory);
    /// lastWarning() says which. The store is usable either way.
    bool open(std::string path);
    /// The path given to open(), even when the store fell back to memory.
    const std::string& path() const { return path_; }
    /// True when flushed values reach a file that a later run will read.
    bool persistent() const { return persistent_; }
    /// The last problem met (bad file, failed flush), also printed to stderr; empty if none.
    const std::string& lastWarning() const { return warning_; }

    // Settings. Absent keys and keys of the other kind read as the fallback.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);  ///< compares bits: NaN == NaN, -0 != 0
    bool hasKey(std::string_view key) const;           ///< of either kind
    /// Every setting with its value, by key.
    std::vector<std::pair<std::string, std::variant<int, float>>> settings() const;
    void deleteKey(std::string_view key);
    void deleteAll();  ///< every setting; the events and texts stay

    // Texts by key (the player's key bindings, by key name), in a table of their own that
    // is made when the first text is written, so a save without texts is as before. A
    // changed text is written at the end of its frame, as an int is.
    std::string getText(std::string_view key, std::string_view fallback = {}) const;
    void setText(std::string_view key, std::string value);
    bool hasText(std::string_view key) const;
    void deleteText(std::string_view key);

    // Analytics events, written with the next flush.
    void appendEvent(std::string name, std::vector<std::pair<std::string, int>> params);
    /// Every event in the order appended: those in the file, then those not flushed yet.
    std::vector<StoredEvent> events() const;

    /// Writes the changed keys and new events now, in one transaction. True when nothing is
    /// left unwritten; false if the write failed (the changes stay pending for a retry).
    bool flush();
    /// True while some change or event waits for a flush.
    bool pending() const {
        return !dirty_.empty() || !pendingEvents_.empty() || !dirtyTexts_.empty();
    }

    // Counts since construction, for tests and benchmarks.
    uint64_t rowsWritten() const { return rowsWritten_; }  ///< settings rows stored or deleted
    uint64_t flushCount() const { return flushCount_; }    ///< transactions committed

    // EngineSystem.
    void endFrame() override;        ///< flushes if something changed and the interval passed
    void sceneUnloading() override;  ///< flushes

private:
    using Value = std::variant<int, float>;
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    enum class OpenResult { ok, badFile, unusable };

    OpenResult openFile(const std::string& file, std::string& problem);
    OpenResult prepareSchema(std::string& problem);
    bool prepareStatements(std::string& problem);
    bool loadSettings(std::string& problem);
    bool loadTexts(std::string& problem);
    bool writeTexts(uint64_t& rows);
    void openMemory();
    std::string moveAside(const std::string& file);
    void close();    ///< flushes, then release()
    void release();  ///< drops the statements and the connection without writing
    void set(std::string_view key, Value value);
    bool writePending(uint64_t& rows);
    void warn(std::string message);
    double now() const;
    double wallNow() const;

    SettingsStoreConfig config_;
    std::string path_;
    bool persistent_ = false;
    std::string warning_;

    /// Hashes a key of any string type, so a read by string_view makes no string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Hashed: the game reads some ints every frame.
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    /// The entries of the last keys read: the same few keys read every frame are found
    /// without hashing. An entry stays where it is until erased; every erase empties this.
    mutable std::array<const std::pair<const std::string, Value>*, 8> recent_{};
    mutable size_t nextRecent_ = 0;
    const Value* findValue(std::string_view key) const;
    void forgetRecent() { recent_.fill(nullptr); }
    std::set<std::string, std::less<>> dirty_;  ///< keys changed or deleted since the last flush
    std::vector<StoredEvent> pendingEvents_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::set<std::string, std::less<>> dirtyTexts_;  ///< texts changed or deleted since then
    bool textsBroken_ = false;  ///< the file's texts table is not ours: texts stay in memory

    double lastFlush_ = -std::numeric_limits<double>::infinity();  ///< real s, last attempt
    bool flushFailing_ = false;
    bool progressPending_ = false;  ///< an int changed or a key went since the last flush
    uint64_t rowsWritten_ = 0;
    uint64_t flushCount_ = 0;

    std::unique_ptr<sqlite3, DbCloser> db_;  // declared before the statements: closed last
    Statement upsert_, erase_, insertEvent_, insertParam_, selectEvents_;
};

}  // namespace rc
