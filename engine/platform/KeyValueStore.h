#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace glintmoor {

// The saved game: integers, floats and strings under string keys, durable when a setter returns.
//
// One SQLite table in WAL mode with synchronous=FULL, so each setter is its own committed,
// synced transaction. A damaged file is set aside and the game starts from defaults; if no file
// can be used at all the store runs in memory. Nothing here throws: failures are logged and
// reads give the fallback. Main thread only.
class KeyValueStore {
public:
    using WriteListener = std::function<void(const std::string& key)>;

    // Opens or creates the database at path (creating its folder if needed).
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The game's store, Paths::dataDir()/prefs.db, opened on first use.
    static KeyValueStore& shared();
    // Closes the shared store; the next shared() reopens it from the current data directory.
    static void resetShared();

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    // A key that is absent, or was stored with another type, gives the fallback.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Called after each set or delete has been committed; deleteAll calls it once per key it
    // removed. Returns an id for removeWriteListener.
    std::size_t addWriteListener(WriteListener listener);
    void removeWriteListener(std::size_t id);

    const std::string& path() const { return path_; }
    // False when no file could be opened and the store lives in memory for this run.
    bool isPersistent() const { return persistent_; }

private:
    enum class OpenResult { Ok, Damaged, Failed };

    void open();
    OpenResult openAt(const std::string& file, std::string& reason);
    void close();
    bool execute(sqlite3_stmt* statement, const std::string& key, const char* action);
    void notify(const std::string& key);

    std::string path_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::size_t nextListenerId_ = 1;
    std::vector<std::pair<std::size_t, WriteListener>> listeners_;
};

}  // namespace glintmoor
