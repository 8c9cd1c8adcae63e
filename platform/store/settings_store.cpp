#include "platform/store/settings_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/fresh_start.h"
#include "platform/core/log.h"

namespace bb {
namespace fs = std::filesystem;

namespace {

// Long enough to ride out another process finishing a write (a second copy of the game, a
// backup tool), short enough that the game only stutters when it cannot save.
constexpr int kBusyTimeoutMs = 500;

// `value` is declared BLOB because that gives the column no type affinity: SQLite then keeps
// exactly what was bound. Any other declared type would coerce a text like "007" or "1e3"
// into a number and hand back a different string.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value BLOB) WITHOUT ROWID";

struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
};
constexpr Column kColumns[] = {
    {"key", "TEXT", 1, 1},
    {"kind", "TEXT", 1, 0},
    {"value", "BLOB", 0, 0},
};

const char* KindName(int kind) {
    static const char* names[] = {"int", "float", "text"};
    return names[kind];
}

// What opening found. Only a file SQLite itself calls broken, or one that is not ours, is
// `Damaged` and gets moved aside; anything else (locked, no permission, disk error) may be
// fine next run, so the file stays where it is.
struct Verdict {
    enum State { Ok, Damaged, Unusable } state = Ok;
    std::string why;
};

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

Verdict Failure(sqlite3* db, int rc) {
    return {IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(db)};
}

std::string Text(sqlite3_stmt* stmt, int col) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p ? std::string(p, sqlite3_column_bytes(stmt, col)) : std::string();
}

bool SameType(const std::string& a, const char* b) {
    if (a.size() != std::char_traits<char>::length(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// Runs `sql` and hands each row to `row`; a failed prepare or step becomes the verdict.
template <class F>
Verdict Query(sqlite3* db, const char* sql, F&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    Verdict v = rc == SQLITE_DONE ? Verdict{} : Failure(db, rc);
    sqlite3_finalize(stmt);
    return v;
}

Verdict Exec(sqlite3* db, const char* sql) {
    return Query(db, sql, [](sqlite3_stmt*) {});
}

// Is this a database, intact, and either empty or holding our table as we make it?
Verdict Inspect(sqlite3* db) {
    std::vector<std::string> problems;
    Verdict v = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        std::string line = Text(s, 0);
        if (line != "ok") problems.push_back(line);
    });
    if (v.state != Verdict::Ok) return v;
    if (!problems.empty()) return {Verdict::Damaged, "integrity check failed: " + problems[0]};

    bool ours = false, others = false;
    v = Query(db, "SELECT name FROM sqlite_schema WHERE type = 'table'",
              [&](sqlite3_stmt* s) { (Text(s, 0) == "settings" ? ours : others) = true; });
    if (v.state != Verdict::Ok) return v;
    if (!ours) {
        if (others) return {Verdict::Damaged, "it holds other tables but no settings table"};
        return {};
    }

    std::string found;
    size_t count = 0;
    bool match = true;
    v = Query(db, "PRAGMA table_info(settings)", [&](sqlite3_stmt* s) {
        size_t i = count++;
        std::string name = Text(s, 1), type = Text(s, 2);
        found += (i ? ", " : "") + name + (type.empty() ? "" : " " + type);
        match = match && i < std::size(kColumns) && name == kColumns[i].name &&
                SameType(type, kColumns[i].type) &&
                sqlite3_column_int(s, 3) == kColumns[i].notNull &&
                sqlite3_column_int(s, 5) == kColumns[i].primaryKey;
    });
    if (v.state != Verdict::Ok) return v;
    if (!match || count != std::size(kColumns))
        return {Verdict::Damaged, "its settings table has the wrong shape: columns " + found +
                                      " instead of key TEXT, kind TEXT, value BLOB"};
    return {};
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// SQLite's companions of a database file. A -wal left behind would be replayed into the fresh
// file that takes the old one's name, so they move together or not at all.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its companions to a free `.damaged-STAMP[-N]` name; gives the new name,
// or nothing with `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".damaged-" + Stamp();
    std::string aside;
    for (int n = 1;; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(aside);
        for (auto c : kCompanions) taken = taken || Exists(aside + c);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (auto c : kCompanions) {
        if (!Exists(path + c)) continue;
        fs::rename(path + c, aside + c, ec);
        if (ec) {
            error = "moved the file to " + aside + " but not its " + c + " file: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    std::error_code ec;
    return fs::current_path(ec).string();
}

}  // namespace

struct SettingsStore::Row {
    Kind kind = Kind::Int;
    long long integer = 0;
    double real = 0;
    bool null = false;
    std::string text;
};

std::string SettingsStore::DefaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base = xdg && *xdg == '/' ? fs::path(xdg) : fs::path(HomeDirectory()) / ".local/share";
    return (base / "brumbolt").string();
}

SettingsStore::SettingsStore(const std::string& dir)
    : path_((fs::path(dir) / "settings.db").string()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Debug::Log("Settings store " + path_ + " cannot be created: folder " + dir +
                   " cannot be made (" + ec.message() + "); keeping progress in memory only");
        OpenInMemory();
        return;
    }
    persistent_ = Open(path_);
}

SettingsStore::~SettingsStore() {
    WriteSucceeded();
    CloseDb();
}

void SettingsStore::CloseDb() {
    for (auto stmt : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

// Opens `path` and makes it ready for use, or says why not. The connection is left open only
// when the verdict is Ok.
Verdict OpenFile(const std::string& path, sqlite3*& db) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Verdict v;
    if (rc != SQLITE_OK) {
        v = db ? Failure(db, rc) : Verdict{Verdict::Unusable, sqlite3_errstr(rc)};
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Closing normally folds the -wal into the main file; a file about to be set aside
        // should keep the bytes it had.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        v = Inspect(db);
        // SQLite quietly opens a file it may not write read-only; every save would then fail.
        if (v.state == Verdict::Ok && sqlite3_db_readonly(db, "main") == 1)
            v = {Verdict::Unusable, "the file is read-only"};
    }
    if (v.state == Verdict::Ok) {
        std::string mode;
        v = Query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = Text(s, 0); });
        if (v.state == Verdict::Ok && mode != "wal" && path != ":memory:")
            Debug::Log("Settings store " + path + " cannot use write-ahead logging (journal mode " +
                       mode + "); writes stay safe but are slower");
    }
    // FULL: the commit reaches the disk before the write returns, so an acknowledged value
    // survives a power cut, not just a crash of the game.
    if (v.state == Verdict::Ok) v = Exec(db, "PRAGMA synchronous = FULL");
    if (v.state == Verdict::Ok) v = Exec(db, kCreateTable);
    if (v.state == Verdict::Ok) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    } else {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    return v;
}

}  // namespace

bool SettingsStore::Open(const std::string& file) {
    Verdict v = OpenFile(file, db_);
    if (v.state == Verdict::Ok && Prepare()) return true;
    if (v.state == Verdict::Ok) v = {Verdict::Unusable, db_ ? sqlite3_errmsg(db_) : "no memory"};
    CloseDb();

    const std::string head = "Settings store " + file;
    if (v.state == Verdict::Unusable) {
        Debug::Log(head + " cannot be opened (" + v.why + "); keeping progress in memory only");
        OpenInMemory();
        return false;
    }

    std::string error;
    auto aside = MoveAside(file, error);
    if (!aside) {
        Debug::Log(head + " is damaged (" + v.why + ") and cannot be moved aside (" + error +
                   "); left it in place and keeping progress in memory only");
        OpenInMemory();
        return false;
    }
    Verdict fresh = OpenFile(file, db_);
    if (fresh.state == Verdict::Ok && Prepare()) {
        Debug::Log(head + " is damaged (" + v.why + "); moved it to " + *aside +
                   " and started with empty progress");
        return true;
    }
    if (fresh.state == Verdict::Ok) fresh.why = db_ ? sqlite3_errmsg(db_) : "no memory";
    CloseDb();
    Debug::Log(head + " is damaged (" + v.why + "); moved it to " + *aside +
               " but cannot create a new one (" + fresh.why + "); keeping progress in memory only");
    OpenInMemory();
    return false;
}

void SettingsStore::OpenInMemory() {
    persistent_ = false;
    // Same schema and statements as on disk, so the game sees the same rules either way.
    if (OpenFile(":memory:", db_).state == Verdict::Ok && Prepare()) return;
    CloseDb();
}

bool SettingsStore::Prepare() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const all[] = {
        {&select_, "SELECT kind, value FROM settings WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM settings WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM settings"},
    };
    for (auto& s : all)
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK)
            return false;
    return true;
}

bool SettingsStore::Read(const std::string& key, Row& row) const {
    if (!select_) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        std::string kind = Text(select_, 0);
        found = true;
        if (kind == "int") {
            row.kind = Kind::Int;
            row.integer = sqlite3_column_int64(select_, 1);
        } else if (kind == "float") {
            row.kind = Kind::Float;
            row.null = sqlite3_column_type(select_, 1) == SQLITE_NULL;
            row.real = sqlite3_column_double(select_, 1);
        } else if (kind == "text") {
            row.kind = Kind::Text;
            row.text = Text(select_, 1);
        } else {
            found = false;  // written by something else; reads as if missing
        }
    } else if (rc != SQLITE_DONE) {
        Debug::Log("Settings store " + path_ + " cannot read key " + key + " (" +
                   sqlite3_errmsg(db_) + ")");
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    Row row;
    if (!Read(key, row) || row.kind != Kind::Int) return fallback;
    if (row.integer < std::numeric_limits<int>::min() ||
        row.integer > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(row.integer);
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(mutex_);
    Row row;
    if (!Read(key, row)) return fallback;
    if (row.kind == Kind::Int) return static_cast<float>(row.integer);
    if (row.kind != Kind::Float) return fallback;
    return row.null ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(row.real);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    Row row;
    if (!Read(key, row) || row.kind != Kind::Text) return fallback;
    return row.text;
}

bool SettingsStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    Row row;
    return Read(key, row);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    if (upsert_) sqlite3_bind_int64(upsert_, 3, value);
    Write(key, Kind::Int, upsert_);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    // SQLite turns a NaN into NULL on its own; saying so here keeps the read side honest.
    if (upsert_ && std::isnan(value))
        sqlite3_bind_null(upsert_, 3);
    else if (upsert_)
        sqlite3_bind_double(upsert_, 3, value);
    Write(key, Kind::Float, upsert_);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (upsert_)
        sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Write(key, Kind::Text, upsert_);
}

bool SettingsStore::SetInts(const std::vector<std::pair<std::string, int>>& values) {
    std::lock_guard lock(mutex_);
    const std::string* first = values.empty() ? nullptr : &values.front().first;
    if (!upsert_ || !db_) {
        LogWriteError("save", first);
        return false;
    }
    // IMMEDIATE takes the write lock at once, so a busy file fails here and not halfway.
    if (Exec(db_, "BEGIN IMMEDIATE").state != Verdict::Ok) {
        LogWriteError("save", first);
        return false;
    }
    for (const auto& [key, value] : values) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, KindName(static_cast<int>(Kind::Int)), -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, value);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!done) {
            LogWriteError("save", &key);
            Exec(db_, "ROLLBACK");
            return false;
        }
    }
    if (Exec(db_, "COMMIT").state != Verdict::Ok) {
        LogWriteError("save", first);
        Exec(db_, "ROLLBACK");
        return false;
    }
    return true;
}

void SettingsStore::Write(const std::string& key, Kind kind, sqlite3_stmt* bound) {
    if (!bound) return LogWriteError("save", &key);
    sqlite3_bind_text(bound, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(bound, 2, KindName(static_cast<int>(kind)), -1, SQLITE_STATIC);
    Run(bound, "save", &key);
}

void SettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!delete_) return LogWriteError("delete", &key);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Run(delete_, "delete", &key);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!deleteAll_) return LogWriteError("delete", nullptr);
    Run(deleteAll_, "delete", nullptr);
}

// One statement in autocommit mode is one transaction: when step returns DONE the commit
// has been synced.
void SettingsStore::Run(sqlite3_stmt* stmt, const char* verb, const std::string* key) {
    if (sqlite3_step(stmt) != SQLITE_DONE)
        LogWriteError(verb, key);
    else
        WriteSucceeded();
    // Reset even after a failure, or the next write on this statement fails too.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void SettingsStore::LogWriteError(const char* verb, const std::string* key) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "the store is not open";
    if (failing_) {
        ++unreportedFailures_;
        return;
    }
    failing_ = true;
    failingWhy_ = why;
    std::string target = key ? "key " + *key : "all keys";
    Debug::Log("Settings store " + path_ + " cannot " + verb + " " + target + " (" + why + ")");
}

// Called with the lock held, or from the destructor when nobody else can hold it.
void SettingsStore::WriteSucceeded() {
    if (!failing_) return;
    if (unreportedFailures_ > 0)
        Debug::Log("Settings store " + path_ + ": " + std::to_string(unreportedFailures_) +
                   " more write" + (unreportedFailures_ == 1 ? "" : "s") + " failed (" +
                   failingWhy_ + ")");
    failing_ = false;
    unreportedFailures_ = 0;
    failingWhy_.clear();
}

namespace {
struct Prefs {
    std::mutex mutex;
    std::unique_ptr<SettingsStore> store;
    std::string dir;  // where it opens on first use; empty: the default folder
};
Prefs& PrefsState() {
    static Prefs p;
    return p;
}
}  // namespace

void PlayerPrefs::Open(const std::string& dir) {
    auto& p = PrefsState();
    std::lock_guard lock(p.mutex);
    // Close first: reopening the same folder should not hold two connections to one file.
    p.store.reset();
    p.store = std::make_unique<SettingsStore>(dir);
}

void PlayerPrefs::Close() {
    auto& p = PrefsState();
    std::lock_guard lock(p.mutex);
    p.store.reset();
}

SettingsStore& PlayerPrefs::Store() {
    auto& p = PrefsState();
    std::lock_guard lock(p.mutex);
    if (!p.store)
        p.store = std::make_unique<SettingsStore>(p.dir.empty() ? SettingsStore::DefaultDirectory()
                                                                : p.dir);
    return *p.store;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    return Store().GetInt(key, fallback);
}
float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    return Store().GetString(key, fallback);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::SetInts(const std::vector<std::pair<std::string, int>>& values) {
    return Store().SetInts(values);
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

namespace {
// Closed, so the folder it was in can go; it opens on next use, as at the start of a run.
[[maybe_unused]] const bool kFresh = AddServiceReset([](const FreshStart& start) {
    auto& p = PrefsState();
    std::lock_guard lock(p.mutex);
    p.store.reset();
    p.dir = start.storeDir;
});
}  // namespace

}  // namespace bb
