#pragma once
// Where the player's progress and options live between runs: one small SQLite file per
// install. A write the game has been told succeeded must survive a crash, a kill or a flat
// battery, and nothing the store finds on disk, however mangled, may stop the game from
// starting: a file it cannot use is set aside (never deleted) and play goes on.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

class SettingsStore {
  public:
    // $XDG_DATA_HOME/brumbolt, or $HOME/.local/share/brumbolt when XDG_DATA_HOME is unset or
    // not absolute; the folder is created when it is opened.
    static std::string DefaultDirectory();

    // Opens or creates DIR/settings.db (creating DIR with parents). A damaged file is moved
    // aside and replaced by an empty one; when no file can be used at all the store keeps its
    // values in memory for this run. Either way it says so in one log line and never throws.
    explicit SettingsStore(const std::string& dir);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key, or one written with another type, gives `fallback`; the one exception is
    // GetFloat of an int key, which gives the int as a float.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    // Each write is committed to disk before it returns; a failed one is logged, not thrown.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // Several integers in one committed transaction: after a crash either all of them are on
    // disk or none is, so two numbers that belong together (a level unlocked and the coins it
    // paid) never come apart. False, with a log line, when nothing was written.
    bool SetInts(const std::vector<std::pair<std::string, int>>& values);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // DIR/settings.db, also when the store had to fall back to memory.
    const std::string& path() const { return path_; }
    bool persistent() const { return persistent_; }

  private:
    enum class Kind { Int, Float, Text };
    struct Row;

    bool Open(const std::string& file);
    void OpenInMemory();
    bool Prepare();
    void CloseDb();
    bool Read(const std::string& key, Row& row) const;
    void Write(const std::string& key, Kind kind, sqlite3_stmt* bound);
    // `verb` and `key` name the write in the log; no key means every key.
    void Run(sqlite3_stmt* stmt, const char* verb, const std::string* key);
    // A full disk fails every write: the first failure of a run of them is logged, the rest are
    // counted and told in one line when a write gets through again or the store closes.
    void LogWriteError(const char* verb, const std::string* key);
    void WriteSucceeded();

    std::string path_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    long long unreportedFailures_ = 0;
    bool failing_ = false;
    std::string failingWhy_;
    // A prepared statement is one cursor; it must not be stepped from two threads at once.
    mutable std::mutex mutex_;
};

// The game's single point of access. Scripts call these from the main thread; the store
// behind them opens on first use, in DefaultDirectory() unless Open named another folder.
class PlayerPrefs {
  public:
    static void Open(const std::string& dir);  // replaces any open store
    static void Close();
    static SettingsStore& Store();  // opens DefaultDirectory() on first use if none is open
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool SetInts(const std::vector<std::pair<std::string, int>>& values);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save() {}  // every write is already committed; kept so callers can say it
};

}  // namespace bb
