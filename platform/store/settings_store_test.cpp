// The settings store as the game leans on it: values come back as written, an acknowledged
// write outlives a killed process, and no file on disk can cost the player the game.
#include "platform/store/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "tests/testkit.h"

namespace bb {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The whole file goes through the stream buffer unchanged, embedded zero bytes included. A missing
// file gives "" and no error, so a test that relies on real content has to check the size itself.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller opens a store on it. Whatever the file held before is truncated away.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fixed seed makes the same damage in each run: the standard pins down what mt19937 produces,
// and the cast keeps the low eight bits of each draw.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// Builds a database by hand, the way another program or an old tool would have left it.
void MakeDatabase(const std::string& path, const std::string& sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Without keepWal the rows end up in the main file and it stands alone. With it, WAL mode has
    // to be on before the caller's SQL runs, or the rows would go straight to the main file.
    if (keepWal) {
        // Closing without a checkpoint leaves the rows in the -wal only, as a crash would.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The first column of the first row of `sql`, read with a plain connection of our own.
std::string QueryOne(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Three outcomes stay distinguishable in a failed expectation: the value, "<error: ...>" with
    // SQLite's message, or "<no row>", which also covers a file that cannot be opened.
    std::string out = "<no row>";
    // Opening without SQLITE_OPEN_CREATE matters: a missing file must fail here, not appear as a
    // new empty database beside the ones under test.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            out = std::string("<error: ") + sqlite3_errmsg(db) + ">";
        else if (sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The statement goes before the connection, because sqlite3_close refuses to close while a
        // statement is still alive. Finalizing the null left by a failed prepare does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// A fresh folder per test and an empty log, so every test sees only what its store said. No
// engine: these stores are the test's own, and PlayerPrefs starts closed as in a new run.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::Clear(); }
    std::string Db() const { return dir + "/settings.db"; }

    // The files a damaged store was moved to, without their -wal/-shm companions.
    std::vector<std::string> SetAside(const std::string& folder) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(folder)) {
            std::string name = e.path().filename().string();
            if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm") && !name.ends_with("-journal"))
                out.push_back(e.path().string());
        }
        // Directory iteration has no defined order, so sorting makes the result repeatable. The
        // entries are full paths, ready for ReadFile and QueryOne.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Must stay above dir: members are initialised in the order they are declared, and dir takes
    // its value from home.
    test::TempDir home{"bb_store"};
    std::string dir = home.str();
};

using Value = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so exactly one of the three setters runs.
void Put(SettingsStore& s, const std::string& key, const Value& v) {
    if (auto i = std::get_if<int>(&v)) s.SetInt(key, *i);
    if (auto f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    if (auto t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

// Each value is read back with the getter of its own type; floats bit for bit.
void ExpectHolds(const SettingsStore& s, const std::string& key, const Value& v) {
    // The fallbacks -99, -99.0f and "<fallback>" are values no test stores, so a lost key or a
    // changed type shows up as a mismatch. Keep it that way when adding cases.
    SCOPED_TRACE("key " + key);
    EXPECT_TRUE(s.HasKey(key));
    if (auto i = std::get_if<int>(&v)) {
        EXPECT_EQ(s.GetInt(key, -99), *i);
    } else if (auto f = std::get_if<float>(&v)) {
        float got = s.GetFloat(key, -99.0f);
        // NaN is unequal even to itself, so it gets its own check, which asks for some NaN and not
        // for the same bits. SQLite turns a bound NaN into NULL, which makes it an easy value to
        // lose.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            // Comparing bits tells -0.0f (0x80000000) from 0.0f (0x00000000), which a plain float
            // comparison would call equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f))
                << got << " vs " << *f;
        }
    } else {
        EXPECT_EQ(s.GetString(key, "<fallback>"), std::get<std::string>(v));
    }
}

// --- values -------------------------------------------------------------------------------

class SettingsValues : public TempDirTest {};

// Each value is checked twice: by the store that wrote it, then by a second one opened after the
// first has closed. The second round catches values that were right in the live connection but not
// on disk. The log must end empty, so a silent recovery along the way would fail too.
TEST_F(SettingsValues, EveryTypeRoundTripsExactlyAndSurvivesReopening) {
    // Widening a float to SQLite's 8-byte REAL loses nothing: 0.1f becomes a double that narrows
    // back to the same float, and the smallest float denormal is an ordinary normal double.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"int zero", 0},
        {"int negative", -1},
        {"int max", std::numeric_limits<int>::max()},
        {"int min", std::numeric_limits<int>::min()},
        {"float tenth", 0.1f},  // not exact in binary: survives only without a detour via text
        {"float negative zero", -0.0f},
        {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"text empty", std::string()},
        {"text leading zeros", std::string("007")},  // a column with affinity turns these
        {"text exponent", std::string("1e3")},       // into numbers and back into "7",
        {"text decimal", std::string("3.0")},        // "1000.0" and "3"
        {"text padded number", std::string(" 12 ")},
        {"text null word", std::string("NULL")},
        {"text unicode", std::string("Ünïcødé ✓ 🎮 日本")},
        {"text long", std::string(200000, 'x')},
    };
    {
        SettingsStore store(dir);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.path(), Db());
        for (auto& [key, v] : cases) Put(store, key, v);
        for (auto& [key, v] : cases) ExpectHolds(store, key, v);
    }
    SettingsStore reopened(dir);
    for (auto& [key, v] : cases) ExpectHolds(reopened, key, v);
    EXPECT_THAT(Debug::Texts(), ::testing::IsEmpty());
}

TEST_F(SettingsValues, MissingKeyOrOtherTypeReadsTheFallback) {
    // The asX fields are what the getters give when asked with -1, -1.5f and "fb", so a field
    // equal to its fallback means the types do not match. The text "42" expects -1 from GetInt
    // because digits in a text are not parsed, and 3.0f expects -1 although it is whole. An empty
    // text is a stored value and gives "", not "fb".
    struct Case {
        const char* stored;
        std::optional<Value> value;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, -1, -1.5f, "fb"},
        {"int", 7, 7, 7.0f, "fb"},  // GetFloat of an int key converts on purpose
        {"negative int", -3, -3, -3.0f, "fb"},
        {"float", 2.5f, -1, 2.5f, "fb"},
        {"whole float", 3.0f, -1, 3.0f, "fb"},
        {"text", std::string("seven"), -1, -1.5f, "seven"},
        {"numeric text", std::string("42"), -1, -1.5f, "42"},
        {"empty text", std::string(), -1, -1.5f, ""},
    };
    SettingsStore store(dir);
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.value) Put(store, c.stored, *c.value);
        EXPECT_EQ(store.GetInt(c.stored, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.stored, -1.5f), c.asFloat);
        EXPECT_EQ(store.GetString(c.stored, "fb"), c.asString);
        // HasKey looks at presence, not type: it is true for a text key even where GetInt just
        // gave its fallback.
        EXPECT_EQ(store.HasKey(c.stored), c.value.has_value());
    }
    // The same missing key once more, now through the default arguments declared in the header.
    EXPECT_EQ(store.GetInt("nothing"), 0);
    EXPECT_EQ(store.GetFloat("nothing"), 0.0f);
    EXPECT_EQ(store.GetString("nothing"), "");
}

TEST_F(SettingsValues, WritingAnotherTypeReplacesTypeAndValue) {
    SettingsStore store(dir);
    store.SetInt("slot", 5);
    store.SetString("slot", "five");
    // The old int must not shine through: GetFloat accepts an int key, so a leftover 5 would come
    // back as 5.0f here instead of the fallback.
    EXPECT_EQ(store.GetInt("slot", -1), -1);
    EXPECT_EQ(store.GetFloat("slot", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("slot"), "five");
    store.SetFloat("slot", 0.75f);
    EXPECT_EQ(store.GetString("slot", "fb"), "fb");
    EXPECT_EQ(store.GetInt("slot", -1), -1);
    EXPECT_EQ(store.GetFloat("slot"), 0.75f);
    store.SetInt("slot", 9);
    EXPECT_EQ(store.GetInt("slot"), 9);
    EXPECT_EQ(store.GetFloat("slot"), 9.0f);

    store.SetString("slot", "final");
    // Opened while the first store is still alive, so this also shows that a second connection
    // sees a write as soon as the setter has returned, without waiting for a close.
    SettingsStore reopened(dir);
    EXPECT_EQ(reopened.GetString("slot"), "final");
    EXPECT_EQ(reopened.GetInt("slot", -1), -1);
}

TEST_F(SettingsValues, DeleteKeyAndDeleteAllRemoveWhatTheyNameForGood) {
    {
        SettingsStore store(dir);
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteKey("b");
        // Deleting a key that does not exist is a quiet no-op; the empty log at the end of the
        // test depends on it.
        store.DeleteKey("never written");
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetFloat("b", -1.0f), -1.0f);
    }
    {
        SettingsStore store(dir);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
    }
    SettingsStore store(dir);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("a", 4);  // the table is still there after DeleteAll
    EXPECT_EQ(store.GetInt("a"), 4);
    EXPECT_THAT(Debug::Texts(), ::testing::IsEmpty());
}

TEST_F(SettingsValues, KeysAndTextsAreStoredLiterally) {
    // Quotes, statement breaks, parameter markers, LIKE wildcards and case: each would alias
    // or break a key if it ever reached SQL text or a pattern match.
    const std::vector<std::string> texts = {
        "'",
        "\"",
        "''",
        "x'); DROP TABLE settings; --",
        "x' OR '1'='1",
        ";",
        "?",
        "?1",
        ":k",
        "@k",
        "$k",
        "a%",
        "a_",
        "ab",
        "a",
        "Key",
        "KEY",
        "key",
        "\\",
        "line\nbreak\ttab",
        "settings",
        "SELECT kind, value FROM settings",
        "ünï 'ç' \"ö\"",
    };
    {
        SettingsStore store(dir);
        // The value contains its own key, so two keys that fell together would show the wrong
        // text, and its trailing quotes and dashes put the value through the same trial as the
        // key.
        for (auto& t : texts) store.SetString(t, "v:" + t + "'\";--");
        // As a LIKE pattern "a%" would also take "a_", "ab" and "a" with it, and a comparison that
        // ignores case would let "KEY" remove "Key" and "key". The loop below expects all of those
        // to survive.
        store.DeleteKey("a%");
        store.DeleteKey("KEY");
    }
    SettingsStore store(dir);
    for (auto& t : texts) {
        SCOPED_TRACE("key " + t);
        if (t == "a%" || t == "KEY") {
            EXPECT_FALSE(store.HasKey(t));
        } else {
            EXPECT_EQ(store.GetString(t), "v:" + t + "'\";--");
        }
    }
    EXPECT_FALSE(store.HasKey("abc"));
    // This spelling was not stored, but "Key" and "key" still are, so a lookup that ignores case
    // would find one of them.
    EXPECT_FALSE(store.HasKey("kEy"));
    EXPECT_THAT(Debug::Texts(), ::testing::IsEmpty());
}

// --- durability ---------------------------------------------------------------------------

class SettingsDurability : public TempDirTest {};

// A pure function of i, so the parent can work out what the killed child wrote without being told.
// The types rotate: 3 gives the int 21, 4 gives 4.25f and 5 gives "value 5 'quoted'".
Value Written(int i) {
    switch (i % 3) {
        case 0:
            return i * 7;
        case 1:
            return i + 0.25f;
        default:
            return "value " + std::to_string(i) + " 'quoted'";
    }
}
std::string KeyOf(int i) {
    return "key/" + std::to_string(i);
}

// A forked child writes and reports the index of each finished write through a pipe. The parent
// kills it in mid-stream, reopens the folder and expects each reported index to be there. SIGKILL
// cannot be caught, so the child's store gets no destructor and no orderly close.
TEST_F(SettingsDurability, KilledWriterLosesNoAcknowledgedWrite) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The writer: acknowledges each write only after Set has returned.
        close(fds[0]);
        SettingsStore store(dir);
        for (int i = 0; i < 1000000; ++i) {
            Put(store, KeyOf(i), Written(i));
            // An int is far below PIPE_BUF, so it enters the pipe whole or not at all, and the
            // kill cannot leave half a number. _exit leaves without running the exit handlers and
            // destructors the child inherited from the test runner.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        // If the writer ever ran out of numbers it has to stay alive, since the parent insists
        // that SIGKILL was what ended it.
        for (;;) pause();
    }
    // The parent has to drop its own write end. While any copy is open the pipe has no end of
    // file, and the draining loop after the kill would block for good.
    close(fds[1]);
    int acked = -1, got = 0;
    while (acked < 200 && read(fds[0], &got, sizeof got) == sizeof got) {
        // Indexes arrive without gaps, starting at 0 because acked starts at -1. That is what
        // allows the last one to stand for all those before it.
        ASSERT_EQ(got, acked + 1);
        acked = got;
    }
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    // Besides collecting the status, this waits until the child is really gone, and its file locks
    // with it, before anything opens the database again.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Acknowledgements still in the pipe were sent before the kill: they count as well.
    while (read(fds[0], &got, sizeof got) == sizeof got) acked = got;
    close(fds[0]);
    // The first read loop also ends early if the child dies and the pipe closes; this makes sure
    // enough writes were seen for the test to mean something.
    ASSERT_GE(acked, 200);

    // WAL mode is recorded in the database file itself, so asking before the store reopens shows
    // what the killed writer had set up.
    EXPECT_EQ(QueryOne(Db(), "PRAGMA journal_mode"), "wal");
    SettingsStore store(dir);
    EXPECT_TRUE(store.persistent());
    // The write after the last acknowledged one may be on disk as well, if the kill fell between
    // commit and report. That is allowed, so it is not checked.
    for (int i = 0; i <= acked; ++i) ExpectHolds(store, KeyOf(i), Written(i));
    EXPECT_THAT(Debug::Texts(), ::testing::IsEmpty());
}

// Two numbers written together are found together: never the first without the second.
TEST_F(SettingsDurability, KilledWriterNeverLeavesHalfOfAJointWrite) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        SettingsStore store(dir);
        for (int i = 1; i < 1000000; ++i) {
            // The fixed ratio of ten makes a torn pair visible afterwards without knowing which i
            // was last. Counting starts at 1, so a level of 0 can only mean that nothing was
            // found.
            if (!store.SetInts({{"openlevel", i}, {"MoneyAmount", i * 10}})) _exit(3);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        for (;;) pause();
    }
    close(fds[1]);
    int acked = 0, got = 0;
    while (acked < 100 && read(fds[0], &got, sizeof got) == sizeof got) acked = got;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    while (read(fds[0], &got, sizeof got) == sizeof got) acked = got;
    close(fds[0]);

    SettingsStore store(dir);
    const int level = store.GetInt("openlevel");
    // Not an equality: the kill can land after a commit but before its report, which leaves the
    // level one above acked.
    EXPECT_GE(level, acked);
    // Level 137 has to come with 1370; 137 beside 1360 would mean the first number was committed
    // without the second.
    EXPECT_EQ(store.GetInt("MoneyAmount"), level * 10);
    EXPECT_THAT(Debug::Texts(), ::testing::IsEmpty());
}

// --- damaged files ------------------------------------------------------------------------

class SettingsDamage : public TempDirTest {};

TEST_F(SettingsDamage, DamagedFileIsMovedAsideIntactAndAFreshStoreTakesOver) {
    struct Case {
        const char* name;
        // Leaves an unusable file at the path it is given. The folder exists by then and is
        // otherwise empty.
        std::function<void(const std::string& db)> make;
        const char* reason;
    };
    // The cases break at different depths: no SQLite header, a right header with noise behind it,
    // a sound header with ruined pages, and intact databases that are not this store's. The header
    // string is built with length 16 to include its terminating zero, which belongs to the SQLite
    // signature, and 8176 random bytes round the file up to 8192.
    const Case cases[] = {
        {"random bytes", [](auto& db) { WriteFile(db, RandomBytes(8192, 1)); },
         "file is not a database"},
        {"short text file", [](auto& db) { WriteFile(db, "volume=3\nlevel=7\n"); },
         "file is not a database"},
        {"sqlite header over garbage",
         [](auto& db) { WriteFile(db, std::string("SQLite format 3", 16) + RandomBytes(8176, 2)); },
         "file is not a database"},
        {"scribbled pages",
         [](auto& db) {
             {
                 // The inner scope closes this store before the file is read. While it is open,
                 // rows may still sit in the -wal, and the main file could be too short to damage.
                 SettingsStore healthy(fs::path(db).parent_path().string());
                 for (int i = 0; i < 300; ++i)
                     healthy.SetString("k" + std::to_string(i), std::string(300, 'a' + i % 26));
             }
             std::string bytes = ReadFile(db);
             // The 300 texts of 300 bytes come to about 90,000 bytes, well over the 32,768 asked
             // for, so the stretch overwritten next lies inside the file.
             ASSERT_GT(bytes.size(), 4096u * 8);
             // Bytes 12,288 to 28,671 are replaced by as many others. The size and the start of
             // the file stay right, so it still passes for a database at first sight.
             bytes.replace(4096 * 3, 4096 * 4, RandomBytes(4096 * 4, 3));
             WriteFile(db, bytes);
         },
         "malformed"},
        {"settings table of another shape",
         [](auto& db) {
             MakeDatabase(db,
                          "CREATE TABLE settings(name TEXT, score INTEGER);"
                          "INSERT INTO settings VALUES('ada', 12)");
         },
         "wrong shape: columns name TEXT, score INTEGER instead of"},
        {"other tables only",
         [](auto& db) {
             MakeDatabase(db,
                          "CREATE TABLE scores(name TEXT, score INTEGER);"
                          "INSERT INTO scores VALUES('ada', 12)");
         },
         "no settings table"},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "/" + std::to_string(n++);
        const std::string db = folder + "/settings.db";
        fs::create_directory(folder);
        c.make(db);
        // Taken before the store touches the file, as the reference for the moved copy. The log is
        // cleared after make because one case opens a store of its own.
        const std::string before = ReadFile(db);
        Debug::Clear();

        SettingsStore store(folder);

        EXPECT_TRUE(store.persistent());
        auto aside = SetAside(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), before) << "the damaged bytes must be kept as they were";
        auto lines = Debug::Texts();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_THAT(lines[0], HasSubstr("Settings store " + db + " is damaged ("));
        EXPECT_THAT(lines[0], HasSubstr(c.reason));
        EXPECT_THAT(lines[0], HasSubstr("moved it to " + aside[0] + " and started with empty"));
        // "k1" was a real key in the scribbled case; its absence shows that the new store starts
        // empty and does not salvage rows from the old file.
        EXPECT_FALSE(store.HasKey("k1"));
        EXPECT_FALSE(store.HasKey("name"));

        store.SetInt("level", 3);
        // A second open must accept the file the first one created. If the store misjudged its own
        // fresh file, the player would lose everything again at each start, and a second aside
        // file and log line would appear here.
        SettingsStore reopened(folder);
        EXPECT_EQ(reopened.GetInt("level"), 3);
        EXPECT_EQ(SetAside(folder).size(), 1u);
        EXPECT_EQ(Debug::Texts().size(), 1u) << "the fresh file must be healthy";
    }
}

TEST_F(SettingsDamage, WriteAheadLogMovesWithItsFile) {
    MakeDatabase(Db(),
                 "CREATE TABLE scores(name TEXT, score INTEGER);"
                 "INSERT INTO scores VALUES('ada', 12), ('bo', 30)",
                 /*keepWal=*/true);
    // Guards the setup: without a -wal the rows would be in the main file and the checks below
    // would pass without testing the move.
    ASSERT_TRUE(fs::exists(Db() + "-wal"));

    SettingsStore store(dir);

    auto aside = SetAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    // SQLite finds a log by the database's name plus "-wal". Left behind, it would cost the moved
    // file its rows and lie next to the new settings.db under that file's name.
    EXPECT_TRUE(fs::exists(aside[0] + "-wal"));
    // The rows lived only in the -wal: readable beside the moved file, absent from the new one.
    EXPECT_EQ(QueryOne(aside[0], "SELECT count(*) FROM scores"), "2");
    EXPECT_THAT(QueryOne(Db(), "SELECT count(*) FROM scores"), HasSubstr("no such table"));
    EXPECT_EQ(Debug::Texts().size(), 1u);
}

// The second round damages the healthy file that the first one put in place. Both moves happen in
// quick succession, so the name given to the second file must not collide with the first even
// then.
TEST_F(SettingsDamage, DamagedAgainKeepsEveryOldFile) {
    const std::string first = RandomBytes(5000, 10), second = RandomBytes(6000, 11);
    WriteFile(Db(), first);
    { SettingsStore store(dir); }
    WriteFile(Db(), second);
    { SettingsStore store(dir); }

    auto aside = SetAside(dir);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept = {ReadFile(aside[0]), ReadFile(aside[1])};
    // Compared without order, because nothing here promises that the names sort by age.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre(first, second));
    EXPECT_EQ(Debug::Texts().size(), 2u);
}

// --- when the disk says no ----------------------------------------------------------------

class SettingsFallback : public TempDirTest {};

TEST_F(SettingsFallback, UnusableFolderKeepsProgressInMemoryForTheRun) {
    struct Case {
        const char* name;
        // The folder returned is not always the one passed in: the first case gives a path below a
        // regular file, where no folder can be created.
        std::function<std::string(const std::string& folder)> make;  // gives the store's folder
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"folder path runs through a file",
         [](auto& f) {
             WriteFile(f + "/file", "x");
             return f + "/file/brumbolt";
         },
         false},
        {"settings.db is a folder",
         [](auto& f) {
             fs::create_directory(f + "/settings.db");
             return f;
         },
         false},
        {"read-only folder",
         [](auto& f) {
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
             return f;
         },
         true},
        {"read-only file",
         [](auto& f) {
             { SettingsStore healthy(f); }
             // SQLite opens a write-protected file read-only instead of failing, so a successful
             // open alone does not prove that the store can save. The healthy store above has
             // closed by now, which leaves a valid file whose permissions are its one problem.
             fs::permissions(f + "/settings.db", fs::perms::owner_read);
             return f;
         },
         true},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "/" + std::to_string(n++);
        fs::create_directory(folder);
        if (c.needsNonRoot && geteuid() == 0) continue;  // root writes through permissions
        const std::string storeDir = c.make(folder);
        Debug::Clear();

        SettingsStore store(storeDir);

        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.path(), storeDir + "/settings.db");
        auto lines = Debug::Texts();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_THAT(lines[0], HasSubstr("Settings store " + store.path()));
        EXPECT_THAT(lines[0], HasSubstr("keeping progress in memory only"));
        // Looks in folder and not in storeDir, which in the first case runs through a file;
        // iterating over that would throw.
        EXPECT_TRUE(SetAside(folder).empty()) << "a file that may work next run stays put";

        store.SetInt("coins", 12);
        store.SetString("name", "ada");
        store.DeleteKey("name");
        EXPECT_EQ(store.GetInt("coins"), 12);
        EXPECT_FALSE(store.HasKey("name"));
        EXPECT_EQ(Debug::Texts().size(), 1u) << "memory writes do not fail";
    }
}

TEST_F(SettingsFallback, FailedWriteIsLoggedWithItsKeyAndLaterWritesSucceed) {
    SettingsStore store(dir);
    store.SetInt("coins", 1);

    // Another connection holds the write lock for longer than the store is willing to wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing a row. In WAL mode readers
    // are not held up by it, which is why GetInt below still answers, with the last committed
    // value.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("coins", 2);
    store.DeleteKey("it's mine");
    // The third failure in a row. Deleting needs the write lock even when no row matches, so the
    // DeleteKey above counts too: one failure logged and two kept back.
    store.DeleteAll();
    EXPECT_EQ(store.GetInt("coins"), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto lines = Debug::Texts();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0], HasSubstr("cannot save key coins (database is locked)"));

    // The first write to get through ends the run of failures and brings out the held-back count,
    // 2. The write after it adds no line, which shows that the count was reset.
    store.SetInt("coins", 3);
    EXPECT_EQ(store.GetInt("coins"), 3);
    lines = Debug::Texts();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[1], "Settings store " + Db() + ": 2 more writes failed (database is locked)");
    store.SetInt("coins", 4);
    EXPECT_EQ(Debug::Texts().size(), 2u);
}

// No room left for the file to grow, as on a full disk: every write fails, and the log says so
// once with a count instead of once per write.
TEST_F(SettingsFallback, FullDiskIsLoggedOnceWithACount) {
    struct Case {
        const char* name;
        bool recovers;  // room comes back while the store is open, or it closes still full
    };
    for (const Case c : {Case{"room comes back", true}, Case{"closed while full", false}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "/" + (c.recovers ? "back" : "full");
        // Held in an optional so that the test can destroy it at a chosen moment and look at what
        // closing adds to the log. in_place builds it there, since a store cannot be copied.
        std::optional<SettingsStore> store(std::in_place, folder);
        store->SetInt("coins", 1);
        Debug::Clear();
        {
            // Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
            rlimit full = old;
            // Just the soft limit drops to 0, which a process may raise again up to the unchanged
            // hard limit. It applies to each regular file the process writes, so it is put back
            // before anything is asserted about the log.
            full.rlim_cur = 0;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
            // 500 failures make one line for k0 and a count of 499 for the rest.
            for (int i = 0; i < 500; ++i)
                store->SetString("k" + std::to_string(i), std::string(5000, 'x'));
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, oldHandler);
        }
        auto lines = Debug::Texts();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_THAT(lines[0],
                    HasSubstr("Settings store " + folder + "/settings.db cannot save key k0 ("));
        if (c.recovers) {
            store->SetInt("coins", 2);
            EXPECT_EQ(store->GetInt("coins"), 2);
        }
        // If room came back, the SetInt above has already reported the 499 and closing adds
        // nothing. If not, closing reports them. Both ways end with two lines.
        store.reset();
        lines = Debug::Texts();
        ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
        EXPECT_THAT(lines[1], HasSubstr("settings.db: 499 more writes failed ("));
        // A fresh store reads what really reached the disk: 2 after the recovery, otherwise the 1
        // from before the limit, unharmed by all the failed writes.
        EXPECT_EQ(SettingsStore(folder).GetInt("coins"), c.recovers ? 2 : 1);
    }
}

// --- where the file lives, and the game's facade ------------------------------------------

// Sets an environment variable (or removes it, for nullopt) for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the change, because the pointer from getenv may no longer be
        // valid after setenv. An empty old_ means the variable was unset, which is not the same as
        // set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Kept as a bare pointer and used again in the destructor, so the name has to outlive the
    // object; the string literals passed here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsDefaultDirectory, FollowsXdgDataHomeOnlyWhenAbsolute) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // A trailing slash must not lead to a double one, and an empty or relative value counts as
    // unset, so both end up under HOME.
    const Case cases[] = {
        {"/data/games", "/data/games/brumbolt"},           {"/data/games/", "/data/games/brumbolt"},
        {std::nullopt, "/home/ada/.local/share/brumbolt"}, {"", "/home/ada/.local/share/brumbolt"},
        {"games/data", "/home/ada/.local/share/brumbolt"},
    };
    ScopedEnv home("HOME", "/home/ada");
    for (auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>"));
        // Set inside the loop, so the destructor restores the variable before the next case sets
        // its own.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(SettingsStore::DefaultDirectory(), c.expected);
    }
}

class SettingsPlayerPrefs : public TempDirTest {
  protected:
    // The store behind PlayerPrefs is static and would stay open into the next test. TearDown runs
    // before the fixture's members are destroyed, so the store closes while its folder is still
    // there.
    void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(SettingsPlayerPrefs, WritesLandInTheOpenStoreAndSurviveClosing) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetFloat("volume", 0.8f);
    PlayerPrefs::SetString("name", "ada");
    PlayerPrefs::SetString("gone", "soon");
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();
    PlayerPrefs::Close();

    // Reads the file through a store of its own, so the values cannot come from anything
    // PlayerPrefs still holds. It stays open while PlayerPrefs opens the same folder again below.
    SettingsStore direct(dir);
    EXPECT_EQ(direct.GetInt("level"), 4);
    EXPECT_EQ(direct.GetFloat("volume"), 0.8f);
    EXPECT_EQ(direct.GetString("name"), "ada");
    EXPECT_FALSE(direct.HasKey("gone"));

    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fb"), "fb");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

TEST_F(SettingsPlayerPrefs, OpenReplacesTheStore) {
    PlayerPrefs::Open(dir + "/a");
    PlayerPrefs::SetInt("x", 1);
    // No Close in between: Open itself has to let go of the first store. Going back to "/a" later
    // shows that the switch lost nothing there.
    PlayerPrefs::Open(dir + "/b");
    EXPECT_EQ(PlayerPrefs::Store().path(), dir + "/b/settings.db");
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    PlayerPrefs::Open(dir + "/a");
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(SettingsPlayerPrefs, FirstUseOpensTheDefaultFolder) {
    // Has to be in place before the first use, when the folder is worked out. It also keeps the
    // test out of the real home folder.
    ScopedEnv xdg("XDG_DATA_HOME", dir + "/xdg");
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("volume", 7);
    EXPECT_EQ(PlayerPrefs::Store().path(), dir + "/xdg/brumbolt/settings.db");
    EXPECT_TRUE(PlayerPrefs::Store().persistent());
    // Neither "xdg" nor "brumbolt" existed, so the store had to create both levels for this file
    // to be here.
    EXPECT_TRUE(fs::is_regular_file(dir + "/xdg/brumbolt/settings.db"));
}

}  // namespace
}  // namespace bb
