#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace glintmoor {

// The saved game: integers, floats and strings under string keys, durable when a setter returns.
//
// One SQLite table in WAL mode with synchronous=FULL, so each setter is its own committed,
// synced transaction. Another process holding the file is waited for (a busy time-out). A write
// that still fails (a full disk, a lock held too long) is never dropped: it is kept in memory,
// read back by the getters, and written again before every later write. A damaged file is set
// aside with its sidecars, in one folder, by steps that a kill at any point cannot split; the
// game then starts from defaults. A file that can be read but not written (a read-only or full
// data folder) is read into memory and the run goes on from it. Nothing here throws. Main thread
// only.
class KeyValueStore {
public:
    using WriteListener = std::function<void(const std::string& key)>;
    using UnsavedListener = std::function<void()>;

    // How long a write waits for another process that holds the file, and how long a retry of
    // the writes kept in memory waits (short: it happens before every later write).
    static constexpr int kBusyTimeoutMs = 1000;
    static constexpr int kRetryBusyTimeoutMs = 50;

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

    // Called after each set or delete has been committed, or kept in memory because it could
    // not be; deleteAll calls it once per key it removed. Returns an id for removeWriteListener.
    std::size_t addWriteListener(WriteListener listener);
    void removeWriteListener(std::size_t id);

    const std::string& path() const { return path_; }
    // False when no file could be written at start and the store lives in memory for this run
    // (holding what the file had, when it could be read).
    bool isPersistent() const { return persistent_; }

    // Writes that are not on disk yet: kept in memory, visible to the getters, retried.
    bool hasUnsavedWrites() const {
        return !persistent_ ? unsavedSeen_
                            : !unsaved_.empty() || clearedAll_ || !unflushed_.empty();
    }
    // Writes the kept writes now; true when nothing is left unsaved.
    bool retryUnsaved();
    // Called once per store, the first time a write cannot reach the disk, so that the player
    // can be told once that progress may not be kept. Called at once if that already happened.
    void setUnsavedListener(UnsavedListener listener);
    bool hasUnsavedListener() const { return static_cast<bool>(unsavedListener_); }

    // Every key the getters find, with its value (writes kept in memory included).
    using Value = std::variant<long long, double, std::string>;
    std::map<std::string, Value> entries() const;

    // Where the data folder is only a copy in memory of the lasting storage (a browser's
    // IndexedDB), each commit is handed to this flush, which tells later whether it reached that
    // storage; the write listeners hear of a key only once it has. A flush that fails counts as a
    // write that could not be saved (the unsaved listener is told): the data stays in memory and
    // goes out with the next flush, whose success reports the key after all. Such a folder has no
    // shared memory for a WAL index, so a store opened while a flush is set keeps a rollback
    // journal. Unset (the desktop), a commit is lasting when it returns.
    using Flush = std::function<void(std::function<void(bool lasting)> done)>;
    static void setFlush(Flush flush);

    // The folder a damaged store is being moved into; a leftover one is finished on open.
    static std::string stagingFolder(const std::string& file) { return file + ".damaged-partial"; }

private:
    enum class OpenResult { Ok, Damaged, Failed };

    // A write that did not reach the disk.
    struct Unsaved {
        enum class Kind { Int, Float, String, Deleted };
        Kind kind = Kind::Deleted;
        long long i = 0;
        double f = 0.0;
        std::string s;
    };

    void open();
    OpenResult openAt(const std::string& file, std::string& reason);
    void close();
    bool execute(sqlite3_stmt* statement, const std::string& key, const char* action);
    bool readIntoMemory(std::string& reason);
    bool writeNow(const std::string& key, const Unsaved& value);
    bool clearNow(std::vector<std::string>* removed);
    void store(const std::string& key, Unsaved value);
    const Unsaved* findUnsaved(const std::string& key) const;
    void markUnsaved();
    void notify(const std::string& key);
    // A write that reached the file: lasting now, or once the flush has run.
    void committed(std::vector<std::string> keys);

    std::string path_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::size_t nextListenerId_ = 1;
    std::vector<std::pair<std::size_t, WriteListener>> listeners_;
    std::map<std::string, Unsaved> unsaved_;
    // A deleteAll that did not reach the disk: every key not in unsaved_ reads as absent.
    bool clearedAll_ = false;
    bool unsavedSeen_ = false;
    UnsavedListener unsavedListener_;
    // Committed keys whose flush failed: reported by the next flush that gets through.
    std::vector<std::string> unflushed_;
    // Tells a flush that completes after the store has closed to do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace glintmoor
