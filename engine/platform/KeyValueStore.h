#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ListenerList.h"

struct sqlite3;
struct sqlite3_stmt;

namespace glintmoor {

// The saved game: integers, floats and strings under string keys.
//
// One SQLite table in WAL mode with synchronous=FULL. A write is readable at once; it reaches
// the disk in a commit: at once outside a group, or with every other write of the group (the
// engine groups each frame's writes, see inGroup). Listeners hear Saved for a key only once
// its commit is durable, and Deferred when the disk refused it: the value is then held in
// memory, read back by the getters, and retried every kRetrySeconds (tick) and before every
// later commit. No write on the main thread waits for a lock: another process holding the file
// makes the commit fail at once, and the retry happens later. Only closing waits a little.
//
// A store whose file cannot be opened at start (a full or read-only disk, a blocked path) reads
// what it can into memory, holds every write, and keeps trying to open the file; once it opens,
// everything held is written. A file that is deleted or replaced while the game runs (the data
// folder removed, say) is noticed on the next commit or tick: the folder and the file are made
// again and everything the game holds is written there, or held and the player told.
//
// A damaged file is set aside with its sidecars, in one folder, by steps that a kill at any
// point cannot split; the game then starts from defaults. Nothing here throws. Main thread only.
class KeyValueStore {
public:
    // What a write listener is told about a key.
    enum class WriteState {
        // On disk: committed, and durable (a kill or a power cut keeps it).
        Saved,
        // Refused by the disk for now: held in memory and retried; Saved follows when it lands.
        Deferred,
    };
    using WriteListener = std::function<void(const std::string& key, WriteState state)>;
    using UnsavedListener = std::function<void()>;
    // Where committed is not yet durable (a data folder that is only a copy in memory of a
    // browser's IndexedDB), the platform gives the store a hook: it is called on the main
    // thread after each successful commit, with a function to call on the main thread once the
    // flush of that commit has ended, telling whether it reached lasting storage. Until then the
    // commit's keys are neither Saved nor Deferred. A flush that fails counts as a write that
    // could not be saved (the unsaved listener is told); its keys are told Saved by the next
    // flush that gets through. Without a hook a commit is durable when it returns, and Saved is
    // told at once. A store destroyed first ignores a late call.
    using DurabilityHook = std::function<void(std::function<void(bool lasting)> done)>;

    // How long closing waits for another process that holds the file; nothing else waits.
    static constexpr int kCloseBusyTimeoutMs = 1000;
    // How often held writes are retried, an unopened file is tried again, and the file is
    // checked for deletion (in the engine's unscaled seconds).
    static constexpr float kRetrySeconds = 1.0f;

    // Opens or creates the database at path (creating its folder if needed); durabilityHook
    // only where a commit is not lasting by itself (see DurabilityHook).
    explicit KeyValueStore(std::string path, DurabilityHook durabilityHook = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The game's store, Paths::dataDir()/prefs.db, opened on first use.
    static KeyValueStore& shared();
    // The shared store when it has been opened, else null.
    static KeyValueStore* sharedOrNull();
    // Closes the shared store; the next shared() reopens it from the current data directory.
    static void resetShared();

    // The engine's frame: while a frame of the running engine is under way the shared store's
    // writes are held, and committed together, in one transaction, as the frame ends; the frame's
    // end then moves the retry timer on. The store joins the frame of each engine it is used in.
    static void endFrame(float realDelta);
    static constexpr Engine::HookPlace frameEndPlace{Engine::Hook::FrameEnd, 10, "SavedGame"};

    // Groups nest; the outermost endGroup commits the group's writes in one transaction.
    void beginGroup();
    void endGroup();
    // Moves the retry timer on by `seconds`; every kRetrySeconds it retries what is held, tries
    // to open a file that could not be opened, and checks that the file is still there.
    void tick(float seconds);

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

    // Told once per key per commit (a key written twice in a group once, with its last value):
    // Saved when on disk, Deferred when held; deleteAll tells each key it removed. Listeners are
    // not called while the store closes. Returns an id for removeWriteListener.
    std::size_t addWriteListener(WriteListener listener);
    void removeWriteListener(std::size_t id);

    const std::string& path() const { return path_; }
    // False while the file is not open (could not be opened at start, or vanished and could
    // not be made again): the store then reads from memory and holds every write.
    bool isPersistent() const { return persistent_; }

    // Writes that are not lasting yet: held in memory (or committed to a flush that failed),
    // visible to the getters, retried.
    bool hasUnsavedWrites() const {
        return !unsaved_.empty() || clearedAll_ || !unflushed_.empty();
    }
    // Commits what is held now (opening the file first if needed); true when nothing is left.
    bool retryUnsaved();
    // Called the first time a write cannot reach the disk, so that the player can be told that
    // progress is not being kept; once everything held has landed, a later fault tells again.
    // Called at once if a write is held already.
    void setUnsavedListener(UnsavedListener listener);
    bool hasUnsavedListener() const { return static_cast<bool>(unsavedListener_); }

    // Every key the getters find, with its value (writes kept in memory included).
    using Value = std::variant<long long, double, std::string>;
    std::map<std::string, Value> entries() const;

    // The folder a damaged store is being moved into; a leftover one is finished on open.
    static std::string stagingFolder(const std::string& file) { return file + ".damaged-partial"; }

private:
    enum class OpenResult { Ok, Damaged, Failed };

    // A write that is not committed yet.
    struct Unsaved {
        enum class Kind { Int, Float, String, Deleted };
        Kind kind = Kind::Deleted;
        long long i = 0;
        double f = 0.0;
        std::string s;
    };

    struct Connection {
        sqlite3* db = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* removeAll = nullptr;
    };

    void openAtStart();
    bool openFile(bool quiet);
    bool reopen();
    OpenResult openAt(const std::string& file, std::string& reason);
    static void close(Connection& connection);
    bool readIntoMemory(std::string& reason);
    bool fileMoved() const;
    void recoverMovedFile();
    // Every committed row of a value the store keeps (integer, real or text), in key order;
    // nothing once deleteAll has emptied the table in this run or without a database.
    void walkRows(const std::function<void(std::string key, Value value)>& visit) const;
    bool writeNow(const std::string& key, const Unsaved& value);
    bool commitHeld(bool wait);
    void commit();
    void landed(std::vector<std::string> keys);
    bool inGroup() const;
    void store(const std::string& key, Unsaved value);
    const Unsaved* findUnsaved(const std::string& key) const;
    std::vector<std::string> storedKeys() const;
    void markUnsaved();
    void notify(const std::string& key, WriteState state);

    std::string path_;
    bool persistent_ = false;
    Connection conn_;
    // The file the connection has open, to notice it deleted or replaced under it.
    dev_t fileDevice_ = 0;
    ino_t fileInode_ = 0;
    // Its log, once a commit has made one: closing after a deletion may remove only this one.
    ino_t walInode_ = 0;
    ListenerList<const std::string&, WriteState> listeners_;
    std::map<std::string, Unsaved> unsaved_;
    // A deleteAll not yet committed: every key not in unsaved_ reads as absent.
    bool clearedAll_ = false;
    // Keys written since the last commit attempt, in order: told Deferred if it fails.
    std::vector<std::string> fresh_;
    int groupDepth_ = 0;
    float retryClock_ = 0.0f;
    // Commits keep failing: logged once when it starts and once when it ends.
    bool failing_ = false;
    bool unsavedSeen_ = false;
    UnsavedListener unsavedListener_;
    DurabilityHook durabilityHook_;
    // Committed keys whose flush failed: told Saved by the next flush that gets through.
    std::vector<std::string> unflushed_;
    // Cleared on close, so a durability notice arriving later finds no store.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace glintmoor
