/*
 * Keeps int and float settings, texts and analytics events in an SQLite file, or in a memory
 * database when the file cannot be used. open() checks and loads the file, moves a damaged one
 * aside and tries once more, and otherwise falls back to memory, so the connection and its
 * prepared statements are ready once it returns. Setters and appendEvent() change memory alone;
 * flush() hands the queued changes to writePending() and writeTexts() in one transaction. close()
 * makes the last attempt to write and then lets release() drop the statements and the connection.
 */
#include "platform/store/settings_store.h"

#include "platform/core/log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fmt/format.h>

// The map is the truth while the game runs; the file is loaded into it once at open and then
// only written. dirty_ holds every key whose map entry (or absence) differs from what the file
// may hold; a flush writes exactly those in one transaction, together with the queued events,
// and clears the set only after the commit succeeds, so a failed write is retried by a later
// flush. A set that stores the value already held returns before touching dirty_, which is what
// keeps per-frame writes of unchanged values free. endFrame() flushes at most once per
// minFlushInterval of real time, measured from the last attempt; the explicit flush points
// (flush, scene change, exit) ignore the interval.

namespace rc {

namespace fs = std::filesystem;

namespace {

// Must equal the user_version set at the end of kCreateSchema; prepareSchema() refuses a used file
// with another version.
constexpr int kSchemaVersion = 1;
constexpr const char* kMemory = ":memory:";

// The tables this game writes, and the columns checked on open.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE settings (
    key   TEXT PRIMARY KEY NOT NULL,
    kind  TEXT NOT NULL CHECK (kind IN ('int', 'float')),
    value
) WITHOUT ROWID;
CREATE TABLE events (
    id    INTEGER PRIMARY KEY,
    time  REAL NOT NULL,
    name  TEXT NOT NULL
);
CREATE TABLE event_params (
    event_id INTEGER NOT NULL REFERENCES events (id) ON DELETE CASCADE,
    seq      INTEGER NOT NULL,
    key      TEXT NOT NULL,
    value    INTEGER NOT NULL,
    PRIMARY KEY (event_id, seq)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

// Made by the first flush that writes a text, so saves without texts keep their shape.
constexpr const char* kCreateTexts =
    "CREATE TABLE IF NOT EXISTS texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
    "WITHOUT ROWID";

struct TableShape {
    const char* name;
    std::vector<std::string> columns;
};
// The columns stand in the order they are declared, since prepareSchema() compares them with the
// table's own order. A change to kCreateSchema needs the same change here, or a save made in one
// session would be moved aside in the next. The texts table is not listed because a save may lack
// it; loadTexts() checks it.
const std::vector<TableShape>& expectedTables() {
    static const std::vector<TableShape> tables = {
        {"settings", {"key", "kind", "value"}},
        {"events", {"id", "time", "name"}},
        {"event_params", {"event_id", "seq", "key", "value"}},
    };
    return tables;
}

// Compares the kind first and floats by their bits. A NaN set again counts as unchanged, where ==
// would mark it dirty each time; 0.0f and -0.0f count as different, and so do int 1 and float
// 1.0f.
bool sameBits(const std::variant<int, float>& a, const std::variant<int, float>& b) {
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    return std::bit_cast<uint32_t>(std::get<float>(a)) ==
           std::bit_cast<uint32_t>(std::get<float>(b));
}

// NULL reads as an empty string. The text is fetched before its byte count because the conversion
// to text can change the length; copying by count keeps embedded zero bytes.
std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs a statement to completion and makes it ready for the next use.
bool stepDone(sqlite3_stmt* stmt) {
    // For statements that return no rows: a SQLITE_ROW counts as failure. The step's code is kept
    // because the two calls after it return codes of their own.
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Codes such as SQLITE_BUSY give false, so the callers report the file
// as unusable and it stays in place.
bool isBadFileCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

}  // namespace

// sqlite3_close_v2 accepts a connection that still has statements and puts off the real close
// until the last one is finalised.
void SettingsStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SettingsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

// ---- paths ------------------------------------------------------------------------------

std::string SettingsStore::resolveSavePath(std::optional<std::string> cliPath) {
    // An unset variable and an empty one are treated alike.
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    // The first match wins: command line, ROADCREW_SAVE, XDG_DATA_HOME, HOME, then the working
    // directory. A relative XDG_DATA_HOME is passed over: with XDG_DATA_HOME=data and HOME=/home/u
    // the result is /home/u/.local/share/roadcrew/save.db.
    fs::path result;
    if (cliPath && !cliPath->empty()) {
        result = *cliPath;
    } else if (std::string save = env("ROADCREW_SAVE"); !save.empty()) {
        result = save;
    } else if (std::string xdg = env("XDG_DATA_HOME");
               !xdg.empty() && fs::path(xdg).is_absolute()) {
        result = fs::path(xdg) / "roadcrew" / "save.db";
    } else if (std::string home = env("HOME"); !home.empty()) {
        result = fs::path(home) / ".local" / "share" / "roadcrew" / "save.db";
    } else {
        result = "save.db";
    }
    if (result == kMemory) return kMemory;
    if (fs::path parent = result.parent_path(); !parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);  // a failure shows up, with its reason, at open
    }
    return result.string();
}

// ---- opening ----------------------------------------------------------------------------

SettingsStore::SettingsStore() : SettingsStore(kMemory) {}

// A constructor cannot return open()'s result; a failure shows in warning_ and persistent_.
SettingsStore::SettingsStore(std::string path, SettingsStoreConfig config)
    : config_(std::move(config)) {
    open(std::move(path));
}

SettingsStore::~SettingsStore() {
    close();
}

// Returns true for ":memory:" and for a file opened where it stands; false if the file had to be
// moved aside or memory took its place. The store accepts reads and writes in each of these cases.
bool SettingsStore::open(std::string path) {
    // Has to come first: it flushes the maps and queues of the previous store, which the next
    // lines clear.
    close();
    values_.clear();
    forgetRecent();
    dirty_.clear();
    pendingEvents_.clear();
    texts_.clear();
    dirtyTexts_.clear();
    textsBroken_ = false;
    warning_.clear();
    flushFailing_ = false;
    progressPending_ = false;
    path_ = std::move(path);

    if (path_ == kMemory) {
        openMemory();
        return true;
    }
    std::string problem;
    OpenResult result = openFile(path_, problem);
    if (result == OpenResult::ok) return true;

    // The failed attempt may have left a connection open; it is closed before the file is renamed
    // or replaced by a memory database.
    release();
    if (result == OpenResult::badFile) {
        std::string aside = moveAside(path_);
        if (!aside.empty()) {
            std::string retryProblem;
            if (openFile(path_, retryProblem) == OpenResult::ok) {
                warn(fmt::format(
                    "save file '{}' {}; moved it to '{}' and started with fresh settings", path_,
                    problem, aside));
                // False although saving works again, because the settings in the old file were not
                // taken over.
                return false;
            }
            release();
            problem += fmt::format(" (moved it to '{}', but a new file could not be made: {})",
                                   aside, retryProblem);
        } else {
            problem += " and could not be moved aside";
        }
    }
    warn(fmt::format("save file '{}' {}; settings will not be saved this session", path_, problem));
    openMemory();
    return false;
}

void SettingsStore::openMemory() {
    release();
    std::string problem;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(kMemory, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    // An in-memory database with a fixed schema only fails when memory is gone.
    if (rc != SQLITE_OK || prepareSchema(problem) != OpenResult::ok ||
        !prepareStatements(problem)) {
        log(LogLevel::Error, "",
            fmt::format("cannot create the in-memory settings store: {}",
                        sqlite3_errmsg(db_.get())));
        // flush() and events() use db_ and the statements without checking them, so there is no
        // state to go on with.
        std::abort();
    }
    // Tells close() to skip the longer wait and the warning about lost changes, since a memory
    // database ends with its connection anyway.
    persistent_ = false;
}

// Opens, checks and loads the file; persistent_ turns true only after all steps have passed.
// badFile blames the content and lets open() move the file aside, while unusable leaves it where
// it is. On failure db_ may still hold the connection, which the caller must release.
SettingsStore::OpenResult SettingsStore::openFile(const std::string& file, std::string& problem) {
    std::error_code ec;
    // A missing file passes, since SQLITE_OPEN_CREATE makes it. A directory or a device stops here
    // and is not renamed.
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        problem = "is not a regular file";
        return OpenResult::unusable;
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Taken over before rc is checked: a failed open usually still hands back a connection, which
    // carries the error message and has to be closed.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        problem =
            fmt::format("cannot be opened ({})", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return OpenResult::unusable;
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), 50);  // a second copy of the game may hold the lock briefly

    // Reading anything makes SQLite look at the header: a file of other bytes fails here.
    sqlite3_stmt* rawCheck = nullptr;
    rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &rawCheck, nullptr);
    Statement check(rawCheck);
    std::string verdict;
    // Only the first row is read; "ok" in it means the check found nothing.
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check.get());
        if (rc == SQLITE_ROW) verdict = columnText(check.get(), 0);
    }
    if (rc == SQLITE_ROW && verdict != "ok") {
        // One line for the message: the first few findings.
        size_t cut = verdict.find('\n');
        // Moves cut from the first newline to the third: "a\nb\nc\nd" ends up as "a b c ...". A
        // verdict with fewer than three newlines stays whole.
        for (int line = 1; line < 3 && cut != std::string::npos; ++line) {
            cut = verdict.find('\n', cut + 1);
        }
        if (cut != std::string::npos) verdict = verdict.substr(0, cut) + " ...";
        for (char& ch : verdict) {
            if (ch == '\n') ch = ' ';
        }
    }
    if (rc != SQLITE_ROW) {
        problem = fmt::format("is not a readable database ({})", sqlite3_errmsg(db_.get()));
        return isBadFileCode(rc) ? OpenResult::badFile : OpenResult::unusable;
    }
    if (verdict != "ok") {
        problem = fmt::format("failed its quick check ({})", verdict);
        return OpenResult::badFile;
    }
    // Finalises the check because SQLite refuses to change into WAL while another statement is
    // still reading on the connection.
    check.reset();

    // SQLite opens a write-protected file read-only even when asked for SQLITE_OPEN_READWRITE, so
    // a successful open does not prove that settings can be saved.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        problem = "is read-only";
        return OpenResult::unusable;
    }
    if (OpenResult r = prepareSchema(problem); r != OpenResult::ok) return r;

    // WAL: a crash mid-write leaves the last committed settings; NORMAL sync is safe with it.
    std::string mode;
    sqlite3_stmt* rawMode = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "PRAGMA journal_mode = WAL", -1, &rawMode, nullptr) ==
        SQLITE_OK) {
        Statement modeStmt(rawMode);
        if (sqlite3_step(modeStmt.get()) == SQLITE_ROW) mode = columnText(modeStmt.get(), 0);
    }
    if (mode != "wal") {
        problem = fmt::format("cannot use write-ahead logging ({})", sqlite3_errmsg(db_.get()));
        return OpenResult::unusable;
    }
    // Also ends the synchronous = OFF that prepareSchema() sets for a new file, so it must stay
    // ahead of the first flush.
    sqlite3_exec(db_.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);

    if (!prepareStatements(problem)) return OpenResult::unusable;
    if (!loadSettings(problem) || !loadTexts(problem)) return OpenResult::badFile;
    persistent_ = true;
    return OpenResult::ok;
}

// Creates the tables in an empty file, or checks that a used file holds this game's tables.
SettingsStore::OpenResult SettingsStore::prepareSchema(std::string& problem) {
    sqlite3* db = db_.get();
    // Classifies by the connection's latest error, so it has to be called right after the SQLite
    // call that failed.
    auto fail = [&](const char* what) {
        problem = fmt::format("{} ({})", what, sqlite3_errmsg(db));
        return isBadFileCode(sqlite3_errcode(db)) ? OpenResult::badFile : OpenResult::unusable;
    };

    int version = -1;
    int tables = -1;
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr) != SQLITE_OK)
            return fail("cannot be read");
        Statement stmt(raw);
        if (sqlite3_step(stmt.get()) != SQLITE_ROW) return fail("cannot be read");
        version = sqlite3_column_int(stmt.get(), 0);
    }
    {
        sqlite3_stmt* raw = nullptr;
        // Names starting with sqlite_ are reserved for SQLite's own tables and must not make an
        // empty file look used.
        const char* sql =
            "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'";
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
            return fail("cannot be read");
        Statement stmt(raw);
        if (sqlite3_step(stmt.get()) != SQLITE_ROW) return fail("cannot be read");
        tables = sqlite3_column_int(stmt.get(), 0);
    }

    // Both conditions are needed: another program's database may also have version 0, but it has
    // tables. With version 0 and 3 tables it is refused below as "schema 0, 3 tables" and nothing
    // is created in it.
    if (version == 0 && tables == 0) {
        // A new save holds nothing yet: it is made without waiting for the disk (a crash
        // now leaves at worst a damaged empty file, moved aside at the next start). The
        // switch to write-ahead logging that follows needs no wait either; the settings
        // written later are synchronised as usual.
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        // The tables and user_version are committed together, so a statement that fails cannot
        // leave tables at version 0, which the next start would refuse.
        std::string script = fmt::format("BEGIN;{}COMMIT;", kCreateSchema);
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Called before the ROLLBACK, which would overwrite the error it reads.
            OpenResult r = fail("cannot be written");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
        return OpenResult::ok;
    }
    if (version != kSchemaVersion) {
        problem =
            version > kSchemaVersion
                ? fmt::format("was written by a newer version of the game (schema {})", version)
                : fmt::format("does not hold this game's settings (schema {}, {} tables)", version,
                              tables);
        // This covers a save from a newer game as well: it is renamed, and its tables are not
        // touched.
        return OpenResult::badFile;
    }
    // The function form of table_info takes the table name as a bound parameter, so one statement
    // serves each expected table.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &raw,
                           nullptr) != SQLITE_OK)
        return fail("cannot be read");
    Statement columns(raw);
    for (const TableShape& table : expectedTables()) {
        std::vector<std::string> found;
        bindText(columns.get(), 1, table.name);
        while (sqlite3_step(columns.get()) == SQLITE_ROW)
            found.push_back(columnText(columns.get(), 0));
        // SQLite refuses to bind the next name until the statement has been reset.
        sqlite3_reset(columns.get());
        // An unknown table gives no rows and no error, which is why an empty list is reported as a
        // missing table.
        if (found != table.columns) {
            problem = found.empty()
                          ? fmt::format("has the wrong schema (no table '{}')", table.name)
                          : fmt::format("has the wrong schema (table '{}' has other columns)",
                                        table.name);
            return OpenResult::badFile;
        }
    }
    return OpenResult::ok;
}

// Compiles the statements kept as long as the connection. They name the tables, so prepareSchema()
// must have run. The first failure ends the chain and fills problem. Statements for texts are left
// to writeTexts(), as that table may not exist yet.
bool SettingsStore::prepareStatements(std::string& problem) {
    auto prepare = [&](Statement& out, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK) {
            problem = fmt::format("cannot be used ({})", sqlite3_errmsg(db_.get()));
            sqlite3_finalize(raw);
            return false;
        }
        out.reset(raw);
        return true;
    };
    return prepare(
               upsert_,
               "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
           prepare(erase_, "DELETE FROM settings WHERE key = ?1") &&
           prepare(insertEvent_, "INSERT INTO events (time, name) VALUES (?1, ?2)") &&
           prepare(
               insertParam_,
               "INSERT INTO event_params (event_id, seq, key, value) VALUES (?1, ?2, ?3, ?4)") &&
           prepare(selectEvents_,
                   "SELECT e.id, e.time, e.name, p.key, p.value FROM events e "
                   "LEFT JOIN event_params p ON p.event_id = e.id ORDER BY e.id, p.seq");
}

// Fills values_ from the file. A row whose value does not fit its kind is no failure: its key goes
// into dirty_ but not into values_, so getters return the fallback, and the next flush deletes the
// row or, if the key has been set meanwhile, overwrites it. False means the table could not be
// read to its end.
bool SettingsStore::loadSettings(std::string& problem) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "SELECT key, kind, value FROM settings", -1, &raw, nullptr) !=
        SQLITE_OK) {
        problem = fmt::format("cannot be read ({})", sqlite3_errmsg(db_.get()));
        return false;
    }
    Statement stmt(raw);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::string key = columnText(stmt.get(), 0);
        std::string kind = columnText(stmt.get(), 1);
        // Taken before the value is read, because SQLite leaves the type undefined once a read has
        // converted the value.
        const int type = sqlite3_column_type(stmt.get(), 2);
        if (kind == "int") {
            // Read as 64 bits so that a number too large is noticed and not cut:
            // sqlite3_column_int would turn 4294967297 into 1.
            const sqlite3_int64 v = sqlite3_column_int64(stmt.get(), 2);
            if (type == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                v <= std::numeric_limits<int>::max()) {
                values_.emplace(std::move(key), static_cast<int>(v));
            } else {
                warn(
                    fmt::format("save file '{}': the int setting '{}' holds {}, which is not "
                                "a 32-bit int; it reads as its default",
                                path_, key, columnText(stmt.get(), 2)));
                dirty_.insert(std::move(key));
            }
        } else if (kind == "float" && type != SQLITE_NULL && type != SQLITE_FLOAT &&
                   type != SQLITE_INTEGER) {
            warn(
                fmt::format("save file '{}': the float setting '{}' holds '{}', which is not "
                            "a number; it reads as its default",
                            path_, key, columnText(stmt.get(), 2)));
            dirty_.insert(std::move(key));
        } else if (kind == "float") {
            // SQLite keeps NaN as NULL.
            float f = sqlite3_column_type(stmt.get(), 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(stmt.get(), 2));
            // An INTEGER in a float row is accepted too, so a stored 3 reads as 3.0f.
            values_.emplace(std::move(key), f);
        } else {
            dirty_.insert(std::move(key));  // a row of no known kind: deleted at the next flush
        }
    }
    if (rc != SQLITE_DONE) {
        problem = fmt::format("cannot be read ({})", sqlite3_errmsg(db_.get()));
        // Drops the half-read rows and their dirty marks, which must not carry over to the
        // database that takes this one's place.
        values_.clear();
        forgetRecent();
        dirty_.clear();
        return false;
    }
    return true;
}

// A save without the table is normal, and a table of another shape costs only the texts, so both
// return true. False makes openFile() report a bad file, and open() then moves the whole save
// aside, settings included.
bool SettingsStore::loadTexts(std::string& problem) {
    sqlite3* db = db_.get();
    std::vector<std::string> columns;
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('texts') ORDER BY cid", -1,
                               &raw, nullptr) != SQLITE_OK) {
            problem = fmt::format("cannot be read ({})", sqlite3_errmsg(db));
            return false;
        }
        Statement stmt(raw);
        while (sqlite3_step(stmt.get()) == SQLITE_ROW) columns.push_back(columnText(stmt.get(), 0));
    }
    if (columns.empty()) return true;  // no text written yet
    if (columns != std::vector<std::string>{"key", "value"}) {
        // Not this game's table: the settings are still good, only texts are not kept.
        textsBroken_ = true;
        warn(
            fmt::format("save file '{}': its table 'texts' has other columns; the key "
                        "bindings will not be saved this session",
                        path_));
        return true;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM texts", -1, &raw, nullptr) != SQLITE_OK) {
        problem = fmt::format("cannot be read ({})", sqlite3_errmsg(db));
        return false;
    }
    Statement stmt(raw);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        texts_.insert_or_assign(columnText(stmt.get(), 0), columnText(stmt.get(), 1));
    if (rc != SQLITE_DONE) {
        problem = fmt::format("cannot be read ({})", sqlite3_errmsg(db));
        texts_.clear();
        return false;
    }
    return true;
}

// Renames a bad file (and its log) out of the way; returns the new name, or "" on failure.
std::string SettingsStore::moveAside(const std::string& file) {
    // Needs calendar time, so it uses wallNow(); now() may count from an arbitrary start.
    auto seconds = static_cast<std::time_t>(wallNow());
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::error_code ec;
    std::string aside = fmt::format("{}.corrupt-{}", file, stamp);
    // On POSIX a rename replaces an existing target, so a free name is looked for first. A second
    // bad file within the same second gets "-2" at the end, the next "-3".
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = fmt::format("{}.corrupt-{}-{}", file, stamp, n);
    fs::rename(file, aside, ec);
    if (ec) return {};
    // The side files follow under matching names: the WAL may hold commits not yet copied into the
    // database, and left behind it would lie next to the new file made under the old name.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, aside + suffix, ec);
    }
    // This one is only an index of the WAL, which SQLite rebuilds when needed.
    fs::remove(file + "-shm", ec);
    return aside;
}

// Tries to write whatever is pending. If that fails for a file, it tries once more with a lock
// wait of closeWait seconds (2 becomes 2000 ms), then names the lost changes in a warning. The
// destructor and open() both come through here.
void SettingsStore::close() {
    if (db_ && pending() && !flush() && persistent_) {
        // The last chance to write: wait longer for another process to let the file go.
        sqlite3_busy_timeout(db_.get(), static_cast<int>(config_.closeWait * 1000));
        // The first failure has set flushFailing_, so this attempt adds no warning of its own.
        if (!flush()) {
            std::string keys;
            const size_t changed = dirty_.size() + dirtyTexts_.size();
            for (const std::string& key : dirty_) keys += (keys.empty() ? "" : ", ") + key;
            for (const std::string& key : dirtyTexts_) keys += (keys.empty() ? "" : ", ") + key;
            warn(
                fmt::format("closing without saving to '{}' ({}): {} changed setting{}{}{} and "
                            "{} analytics event{} are lost",
                            path_, sqlite3_errmsg(db_.get()), changed, changed == 1 ? "" : "s",
                            keys.empty() ? "" : " (", keys.empty() ? "" : keys + ")",
                            pendingEvents_.size(), pendingEvents_.size() == 1 ? "" : "s"));
        }
    }
    release();
}

// Statements go before the connection they belong to; the other way round, SQLite would keep the
// connection, and with it the file, open until the last statement was finalised.
void SettingsStore::release() {
    upsert_.reset();
    erase_.reset();
    insertEvent_.reset();
    insertParam_.reset();
    selectEvents_.reset();
    db_.reset();
    persistent_ = false;
}

// ---- settings ---------------------------------------------------------------------------

const SettingsStore::Value* SettingsStore::findValue(std::string_view key) const {
    // Compares the entries found last before searching the map. recent_ holds pointers into
    // values_, so code that removes entries must call forgetRecent() before the next lookup.
    for (const auto* entry : recent_)
        if (entry && entry->first == key) return &entry->second;
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    // Fills the slots in turn and wraps round, replacing the oldest. A miss is not remembered, so
    // a key added later is found.
    recent_[nextRecent_] = &*it;
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return &it->second;
}

// Kinds are not converted: a key that holds a float gives the fallback, just as a missing key
// does.
int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Value* value = findValue(key);
    const int* v = value ? std::get_if<int>(value) : nullptr;
    return v ? *v : fallback;
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    const Value* value = findValue(key);
    const float* v = value ? std::get_if<float>(value) : nullptr;
    return v ? *v : fallback;
}

void SettingsStore::setInt(std::string_view key, int value) {
    set(key, value);
}
void SettingsStore::setFloat(std::string_view key, float value) {
    set(key, value);
}

// A key has one kind at a time. Setting a float on a key that holds an int replaces both value and
// kind, and getInt() then returns its fallback.
void SettingsStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (sameBits(it->second, value)) return;
    }
    // A changed int lets endFrame() flush without waiting for the interval. A changed float does
    // not, so one that moves each frame does not cause a write each frame.
    if (std::holds_alternative<int>(value)) progressPending_ = true;
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // Searches by string_view first, so a key that is already marked costs no new string.
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

std::vector<std::pair<std::string, std::variant<int, float>>> SettingsStore::settings() const {
    std::vector<std::pair<std::string, std::variant<int, float>>> all(values_.begin(),
                                                                      values_.end());
    // Sorted by key, so the result does not depend on the order in which values_ is walked.
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// The key is put in dirty_ while missing from values_, which writePending() takes as an order to
// delete the row. A key that is not held returns early and queues nothing.
void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // recent_ may still point at the entry just erased.
    forgetRecent();
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    progressPending_ = true;
}

void SettingsStore::deleteAll() {
    // Marked before the map is cleared, since the names come from it. Texts and events are left
    // alone.
    for (const auto& entry : values_) dirty_.insert(entry.first);
    if (!values_.empty()) progressPending_ = true;
    values_.clear();
    forgetRecent();
}

// ---- texts ------------------------------------------------------------------------------

std::string SettingsStore::getText(std::string_view key, std::string_view fallback) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string(fallback) : it->second;
}

void SettingsStore::setText(std::string_view key, std::string value) {
    auto it = texts_.find(key);
    if (it != texts_.end() && it->second == value) return;
    if (it != texts_.end())
        it->second = std::move(value);
    else
        texts_.emplace(std::string(key), std::move(value));
    if (dirtyTexts_.find(key) == dirtyTexts_.end()) dirtyTexts_.emplace(key);
    // A changed or deleted text counts as progress, like an int, so endFrame() need not wait for
    // the interval.
    progressPending_ = true;
}

bool SettingsStore::hasText(std::string_view key) const {
    return texts_.find(key) != texts_.end();
}

void SettingsStore::deleteText(std::string_view key) {
    auto it = texts_.find(key);
    if (it == texts_.end()) return;
    texts_.erase(it);
    if (dirtyTexts_.find(key) == dirtyTexts_.end()) dirtyTexts_.emplace(key);
    progressPending_ = true;
}

// ---- events -----------------------------------------------------------------------------

void SettingsStore::appendEvent(std::string name, std::vector<std::pair<std::string, int>> params) {
    // The id stays 0 until SQLite assigns one at the insert. The time is that of the call, not of
    // the flush. progressPending_ is not set, so an event by itself waits for the interval or an
    // explicit flush.
    pendingEvents_.push_back(StoredEvent{0, wallNow(), std::move(name), std::move(params)});
}

// Returns the stored events by id, then the queued ones with id 0. The join gives one row per
// parameter, and a new event starts where the id changes: event 1 with two parameters and event 2
// with none make three rows and two events. If reading fails, what was read so far is returned
// along with the queue.
std::vector<StoredEvent> SettingsStore::events() const {
    std::vector<StoredEvent> out;
    sqlite3_stmt* stmt = selectEvents_.get();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        int64_t id = sqlite3_column_int64(stmt, 0);
        if (out.empty() || out.back().id != id) {
            out.push_back(StoredEvent{id, sqlite3_column_double(stmt, 1), columnText(stmt, 2), {}});
        }
        // An event without parameters still has one row in the join, with NULL in the parameter
        // columns.
        if (sqlite3_column_type(stmt, 3) != SQLITE_NULL) {
            out.back().params.emplace_back(columnText(stmt, 3), sqlite3_column_int(stmt, 4));
        }
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        log(LogLevel::Error, "",
            fmt::format("cannot read the events of '{}': {}", path_, sqlite3_errmsg(db_.get())));
    }
    out.insert(out.end(), pendingEvents_.begin(), pendingEvents_.end());
    return out;
}

// ---- flushing ---------------------------------------------------------------------------

void SettingsStore::endFrame() {
    if (!pending()) return;
    // After a failed flush, progress waits for the interval as well; otherwise a locked file would
    // cost the busy wait in each frame.
    const bool progressNow = progressPending_ && !flushFailing_;
    // With an interval of 5 s and the last attempt at 100, a float changed at 102 is written at
    // the first frame from 105 on.
    if (!progressNow && now() - lastFlush_ < config_.minFlushInterval) return;
    flush();
}

void SettingsStore::sceneUnloading() {
    flush();
}

// True if nothing was pending or the commit succeeded. On failure the dirty sets and the event
// queue stay as they were.
bool SettingsStore::flush() {
    if (!pending()) return true;
    lastFlush_ = now();
    sqlite3* db = db_.get();
    uint64_t rows = 0;
    // IMMEDIATE asks for the write lock at once, so a lock held by another process fails here,
    // after the busy timeout, before any row is written.
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        ok = writePending(rows) && writeTexts(rows) &&
             sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Some errors, a full disk for one, can make SQLite roll back by itself; autocommit is
        // then on again and there is no transaction left to end.
        if (!ok && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!ok) {
        // Said once per run of failures; the changes stay queued and the next flush retries.
        if (!flushFailing_) {
            warn(fmt::format("cannot write the settings to '{}' ({}); will retry", path_,
                             sqlite3_errmsg(db)));
        }
        flushFailing_ = true;
        return false;
    }
    flushFailing_ = false;
    progressPending_ = false;
    // Added only after the commit, so rows of a rolled-back attempt are not counted. The sum
    // covers settings and texts, not events.
    rowsWritten_ += rows;
    ++flushCount_;
    dirty_.clear();
    dirtyTexts_.clear();
    pendingEvents_.clear();
    return true;
}

// The statements of one flush, inside the open transaction.
bool SettingsStore::writePending(uint64_t& rows) {
    sqlite3* db = db_.get();
    // dirty_ holds names only; whether values_ still has the key decides between upsert and
    // delete. A key set and deleted between two flushes runs a DELETE that changes 0 rows.
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            bindText(erase_.get(), 1, key);
            if (!stepDone(erase_.get())) return false;
        } else {
            sqlite3_stmt* s = upsert_.get();
            bindText(s, 1, key);
            if (const int* i = std::get_if<int>(&it->second)) {
                bindText(s, 2, "int");
                sqlite3_bind_int(s, 3, *i);
            } else {
                bindText(s, 2, "float");
                // A double holds any finite float exactly, so the value reads back unchanged.
                // SQLite stores a NaN as NULL, which loadSettings() turns back into a NaN.
                sqlite3_bind_double(s, 3, std::get<float>(it->second));
            }
            if (!stepDone(s)) return false;
        }
        rows += static_cast<uint64_t>(sqlite3_changes(db));
    }
    // The events are only read here, so after a rollback the next flush can insert them again in
    // full.
    for (StoredEvent& event : pendingEvents_) {
        sqlite3_bind_double(insertEvent_.get(), 1, event.time);
        bindText(insertEvent_.get(), 2, event.name);
        if (!stepDone(insertEvent_.get())) return false;
        // Links the parameters to the event just inserted. The id and seq form their primary key,
        // so the order is kept and an event may repeat a parameter name.
        int64_t id = sqlite3_last_insert_rowid(db);
        for (size_t seq = 0; seq < event.params.size(); ++seq) {
            sqlite3_stmt* s = insertParam_.get();
            sqlite3_bind_int64(s, 1, id);
            sqlite3_bind_int64(s, 2, static_cast<int64_t>(seq));
            bindText(s, 3, event.params[seq].first);
            sqlite3_bind_int(s, 4, event.params[seq].second);
            if (!stepDone(s)) return false;
        }
    }
    return true;
}

// The texts changed since the last flush, inside the open transaction.
bool SettingsStore::writeTexts(uint64_t& rows) {
    // With textsBroken_ set this reports success, so that the settings and events in the same
    // transaction are still committed.
    if (dirtyTexts_.empty() || textsBroken_) return true;
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, kCreateTexts, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // Compiled at each flush that has texts to write, because the table may have been made only by
    // the line above. A failed compile gives an empty Statement, which is checked before use.
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        return Statement(raw);
    };
    Statement upsert = prepare(
        "INSERT INTO texts (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    Statement erase = prepare("DELETE FROM texts WHERE key = ?1");
    if (!upsert || !erase) return false;
    for (const std::string& key : dirtyTexts_) {
        auto it = texts_.find(key);
        // Same rule as for settings: a marked key that is no longer in the map is deleted from the
        // table.
        if (it == texts_.end()) {
            bindText(erase.get(), 1, key);
            if (!stepDone(erase.get())) return false;
        } else {
            bindText(upsert.get(), 1, key);
            bindText(upsert.get(), 2, it->second);
            if (!stepDone(upsert.get())) return false;
        }
        rows += static_cast<uint64_t>(sqlite3_changes(db));
    }
    return true;
}

// ---- helpers ----------------------------------------------------------------------------

void SettingsStore::warn(std::string message) {
    // Holds the latest message only; open() clears it.
    warning_ = std::move(message);
    log(LogLevel::Warning, "", warning_);
}

// Seconds for measuring intervals. Without a configured clock it is monotonic, so a change of the
// system time neither delays nor hurries a flush.
double SettingsStore::now() const {
    if (config_.clock) return config_.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Seconds since the Unix epoch unless a clock is configured, for event times and the names of
// files moved aside. It can jump when the system time is set, so intervals use now().
double SettingsStore::wallNow() const {
    if (config_.wallClock) return config_.wallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rc
