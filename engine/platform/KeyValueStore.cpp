#include "engine/platform/KeyValueStore.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserStorage.h"
#endif

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/EngineService.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace glintmoor {
namespace {

// Compared verbatim with what an existing file holds: SQLite keeps the statement as written.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";
// The value column takes a value of another type as it is: after setInt and then setString under
// one key, only the text is left and getInt gives its fallback.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
// RETURNING hands back the removed keys, so deleteAll can name them to the listeners without a
// separate query.
constexpr const char* kDeleteAll = "DELETE FROM prefs RETURNING key";

// Bounds the search for a free name, so finishAside gives up after 1000 taken ones.
constexpr int kMaxAsideNumber = 1000;

std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// The store's place at the end of an engine's frame, taken the first time the store is used
// while that engine runs.
class SavedGameFrame : public EngineService {
public:
    SavedGameFrame() {
        Engine::current().addHook(KeyValueStore::frameEndPlace,
                                  [](float realDelta) { KeyValueStore::endFrame(realDelta); });
    }
};

// A frame of the running engine is under way; its end will commit what it held.
bool frameOpen() {
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr || !engine->inFrame()) {
        return false;
    }
    engine->service<SavedGameFrame>();
    return true;
}

void joinEngineFrames() {
    Engine* engine = Engine::currentOrNull();
    // An engine being destroyed runs no more frames (and makes no more services).
    if (engine != nullptr && !engine->stopping()) {
        engine->service<SavedGameFrame>();
    }
}

// The sidecars SQLite keeps beside the file, and the file itself.
constexpr const char* kSetSuffixes[] = {"", "-wal", "-shm", "-journal"};

// The set's first member that is a symbolic link, or "". SQLite follows a link wherever it
// points; the saved game never leaves its folder that way.
std::string linkedMember(const std::string& file) {
    for (const char* suffix : kSetSuffixes) {
        std::error_code ec;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(file + suffix, ec))) {
            return file + suffix;
        }
    }
    return "";
}

// The file under its folder's real name: SQLite refuses (SQLITE_OPEN_NOFOLLOW) a path with a
// link anywhere on it, and a data folder may be reached through one.
std::string resolvedFolder(const std::string& file) {
    std::filesystem::path path(file);
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::canonical(path.has_parent_path() ? path.parent_path() : ".", ec);
    return ec ? file : (folder / path.filename()).string();
}

int execSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. A lock, a full disk or an I/O error is not damage, so such a file
// stays where it is.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Resets a statement when its use ends, so the next use (perhaps from a write listener) starts
// clean and a read never holds a transaction open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() { sqlite3_reset(statement_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// SQLITE_STATIC is safe: every use binds all parameters afresh and resets before returning.
int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // The length is passed, so a text with a zero byte inside is bound whole. SQLite keeps only
    // the pointer, so the string must stay alive and unchanged until the statement has been
    // stepped and reset.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

using Rows = std::vector<std::vector<std::string>>;

// Runs one query to its end and collects each column as text, with NULL as an empty string.
// Success is reported as SQLITE_OK rather than SQLITE_DONE; after an error, rows may hold what was
// read before it.
int queryRows(sqlite3* db, const char* sql, Rows& rows) {
    rows.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Links are not followed, so a dangling one counts as taken. So does a path whose status cannot be
// read, because only a definite "not found" makes a name free.
bool pathTaken(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

// Makes a rename or a new folder durable: the entry lives in its parent directory.
void syncFolder(const std::string& folder) {
    // A bare file name has an empty parent, which stands for the current folder. A folder that
    // cannot be opened is skipped: the rename has already happened, and only its durability is
    // less certain.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string parentOf(const std::string& file) {
    return std::filesystem::path(file).parent_path().string();
}

// Moves what is left of the set beside `file` into the staging folder, then gives the folder
// the first free "<file>.damaged-<n>" name. Returns that name, or "" on failure.
std::string finishAside(const std::string& file) {
    namespace fs = std::filesystem;
    const std::string staging = KeyValueStore::stagingFolder(file);
    const std::string base = fs::path(file).filename().string();
    std::error_code ec;
    // The main file last: while it is still beside its sidecars, a kill leaves a set that is
    // judged (and set aside) whole again. A rollback journal goes too: SQLite would replay a
    // leftover one into the fresh file.
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        // For "prefs.db", the log moves from "prefs.db-wal" to
        // "prefs.db.damaged-partial/prefs.db-wal". The names inside the folder do not change, so
        // SQLite can still match the sidecars to their main file.
        const std::string from = file + suffix;
        // A sidecar may never have existed, or an interrupted run may have moved it already, so a
        // missing one is no error.
        if (!pathTaken(from)) {
            continue;
        }
        fs::rename(from, staging + "/" + base + suffix, ec);
        if (ec) {
            return "";
        }
    }
    // Each move changes two folders, the one the entry left and the one it entered. Both are
    // synced before the staging folder gets its final name.
    syncFolder(staging);
    syncFolder(parentOf(file));
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        std::string aside = file + ".damaged-" + std::to_string(n);
        // With "damaged-1" and "damaged-2" present, the folder becomes "damaged-3". The check
        // matters because a rename can replace an empty folder of the same name without an error.
        if (pathTaken(aside)) {
            continue;
        }
        fs::rename(staging, aside, ec);
        if (ec) {
            return "";
        }
        syncFolder(parentOf(file));
        return aside;
    }
    return "";
}

// Sets the damaged file and its sidecars aside together, in a folder of their own. The folder
// is made under a staging name first and renamed last, so a kill at any point leaves either
// nothing moved or a staging folder that the next open finishes.
std::string moveAside(const std::string& file) {
    std::error_code ec;
    const std::string staging = KeyValueStore::stagingFolder(file);
    // A staging folder left by an earlier try is used again, together with what it already holds.
    if (!std::filesystem::is_directory(staging, ec)) {
        if (!std::filesystem::create_directory(staging, ec) || ec) {
            return "";
        }
        // The staging folder is the mark that open() looks for, so its entry is synced before the
        // first file moves.
        syncFolder(parentOf(file));
    }
    return finishAside(file);
}

// "file:" URIs take the path percent-encoded where it could read as a query or an escape.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        // With the query "mode=ro", the path "/a?b" becomes "file:/a%3Fb?mode=ro". Left as it is,
        // the question mark would end the path early.
        if (c == '?' || c == '#' || c == '%') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Finds key and hands the row to read while it is current. False when absent or on error.
template <typename Read>
bool readValue(sqlite3* db, sqlite3_stmt* select, const std::string& key, Read&& read) {
    // Without a database there is no statement, and the getters keep their fallback.
    if (select == nullptr) {
        return false;
    }
    StatementUse use(select);
    int rc = bindText(select, 1, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(select);
    }
    if (rc == SQLITE_ROW) {
        // Column data is valid only until the statement is reset on return, so read must copy
        // whatever it wants to keep.
        read(select);
        return true;
    }
    // SQLITE_DONE without a row only means that the key is absent, which is not worth a log line.
    if (rc != SQLITE_DONE) {
        Log::error("KeyValueStore: cannot read " + key + ": " + sqlite3_errmsg(db));
    }
    return false;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path, DurabilityHook durabilityHook)
    : path_(std::move(path)), durabilityHook_(std::move(durabilityHook)) {
    assert(!path_.empty() && "an empty path would open a throwaway temporary database");
    openAtStart();
}

KeyValueStore::~KeyValueStore() {
    // Whatever lands now is told to nobody: the listeners' owners may be gone already.
    listeners_.clear();
    *alive_ = false;
    if (!persistent_) {
        reopen();
    } else if (fileMoved()) {
        recoverMovedFile();
    }
    if (!commitHeld(true)) {
        Log::error("KeyValueStore: " + std::to_string(unsaved_.size()) +
                   " writes could not be saved in " + path_ + " before closing");
    }
    close(conn_);
}

KeyValueStore& KeyValueStore::shared() {
    auto& store = sharedStore();
    if (!store) {
#ifdef __EMSCRIPTEN__
        store = std::make_unique<KeyValueStore>(Paths::join(Paths::dataDir(), "prefs.db"),
                                                &BrowserStorage::flush);
#else
        store = std::make_unique<KeyValueStore>(Paths::join(Paths::dataDir(), "prefs.db"));
#endif
    }
    joinEngineFrames();
    return *store;
}

KeyValueStore* KeyValueStore::sharedOrNull() {
    return sharedStore().get();
}

void KeyValueStore::resetShared() {
    sharedStore().reset();
}

void KeyValueStore::endFrame(float realDelta) {
    if (KeyValueStore* store = sharedOrNull()) {
        // What was held before waits for the timer: a fault costs a frame one attempt at most.
        if (store->groupDepth_ == 0 && !store->fresh_.empty()) {
            store->commit();
        }
        store->tick(realDelta);
    }
}

void KeyValueStore::beginGroup() {
    ++groupDepth_;
}

void KeyValueStore::endGroup() {
    if (groupDepth_ > 0 && --groupDepth_ == 0 && !inGroup()) {
        commit();
    }
}

bool KeyValueStore::inGroup() const {
    return groupDepth_ > 0 || (this == sharedOrNull() && frameOpen());
}

void KeyValueStore::tick(float seconds) {
    retryClock_ += std::max(0.0f, seconds);
    if (retryClock_ < kRetrySeconds) {
        return;
    }
    retryClock_ = 0.0f;
    if (!persistent_) {
        reopen();
    } else if (fileMoved()) {
        recoverMovedFile();
    }
    if (hasUnsavedWrites()) {
        commitHeld(false);
    }
}

void KeyValueStore::openAtStart() {
    if (openFile(false)) {
        return;
    }
    std::string reason;
    if (readIntoMemory(reason)) {
        Log::error("KeyValueStore: cannot write " + path_ +
                   "; read the saved game from it, and this run's progress is kept in memory "
                   "and written as soon as the file can be");
        return;
    }
    Log::error("KeyValueStore: cannot use " + path_ +
               "; saved state is kept in memory and written as soon as the file can be opened");
}

bool KeyValueStore::openFile(bool quiet) {
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) {
        Paths::ensureDirectory(parent.string());
    }
    if (std::string link = linkedMember(path_); !link.empty()) {
        if (!quiet) {
            Log::error("KeyValueStore: " + link +
                       " is a symbolic link; the saved game is never read or written through one");
        }
        return false;
    }
    std::string reason;
    if (std::error_code ec; std::filesystem::is_directory(stagingFolder(path_), ec)) {
        // A set-aside that a kill interrupted: the file beside it was judged damaged.
        std::string aside = finishAside(path_);
        Log::error("KeyValueStore: finished setting the damaged " + path_ + " aside" +
                   (aside.empty() ? std::string(" (failed)") : " into " + aside));
    }
    OpenResult result = openAt(path_, reason);
    if (result == OpenResult::Damaged) {
        std::string aside = moveAside(path_);
        if (aside.empty()) {
            if (!quiet) {
                Log::error("KeyValueStore: " + path_ + " is damaged (" + reason +
                           ") and cannot be moved aside");
            }
        } else {
            Log::error("KeyValueStore: " + path_ + " is damaged (" + reason + "); moved it to " +
                       aside + " and starting from defaults");
            result = openAt(path_, reason);
        }
    }
    if (result != OpenResult::Ok) {
        if (!quiet) {
            Log::error("KeyValueStore: cannot open " + path_ + ": " + reason);
        }
        return false;
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        fileDevice_ = info.st_dev;
        fileInode_ = info.st_ino;
    }
    persistent_ = true;
    return true;
}

bool KeyValueStore::reopen() {
    Connection memory = conn_;
    conn_ = Connection{};
    if (!openFile(true)) {
        conn_ = memory;
        return false;
    }
    close(memory);
    Log::info("KeyValueStore: " + path_ + " can be opened now; writing the " +
              std::to_string(unsaved_.size()) + " writes held in memory");
    return true;
}

KeyValueStore::OpenResult KeyValueStore::openAt(const std::string& file, std::string& reason) {
    auto fail = [&](int rc) {
        reason = conn_.db != nullptr ? sqlite3_errmsg(conn_.db) : sqlite3_errstr(rc);
        bool damaged =
            isDamage(rc) || isDamage(conn_.db != nullptr ? sqlite3_errcode(conn_.db) : rc);
        close(conn_);
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    };
    auto damaged = [&](std::string why) {
        reason = std::move(why);
        close(conn_);
        return OpenResult::Damaged;
    };

    const bool memory = file == ":memory:";
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (memory ? 0 : SQLITE_OPEN_NOFOLLOW);
    int rc = sqlite3_open_v2(memory ? file.c_str() : resolvedFolder(file).c_str(), &conn_.db, flags,
                             nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_extended_result_codes(conn_.db, 1);
    // A lock held elsewhere fails a commit at once; the retry comes on the timer.
    sqlite3_busy_timeout(conn_.db, 0);
    // Until the file is known to be ours, closing must neither checkpoint into it nor delete its
    // WAL: a file that is set aside keeps everything it had.
    sqlite3_db_config(conn_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checked before any pragma that writes, for the same reason.
    Rows rows;
    if ((rc = queryRows(conn_.db, "PRAGMA integrity_check", rows)) != SQLITE_OK) {
        return fail(rc);
    }
    if (rows.size() != 1 || rows[0].empty() || rows[0][0] != "ok") {
        return damaged("integrity_check: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]));
    }
    if ((rc = queryRows(conn_.db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table'",
                        rows)) != SQLITE_OK) {
        return fail(rc);
    }
    bool haveTable = false;
    for (const auto& row : rows) {
        if (row[0] == "prefs" && row[1] == kCreateTable) {
            haveTable = true;
        }
    }
    if (!rows.empty() && !haveTable) {
        return damaged("not a saved game: unexpected tables");
    }

    sqlite3_db_config(conn_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // A folder that only mirrors lasting storage (durabilityHook_) has no shared memory for a
    // WAL index: it keeps a rollback journal.
    const bool wal = !durabilityHook_;
    if ((rc = queryRows(
             conn_.db, wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE", rows)) !=
        SQLITE_OK) {
        return fail(rc);
    }
    if (wal && !memory && (rows.empty() || rows[0][0] != "wal")) {
        Log::warning("KeyValueStore: " + file +
                     " stays out of WAL mode; writes sync a rollback journal instead");
    }
    // With WAL, FULL syncs the log on every commit: a saved value survives a power cut.
    if ((rc = execSql(conn_.db, "PRAGMA synchronous = FULL")) != SQLITE_OK) {
        return fail(rc);
    }
    if (!haveTable && (rc = execSql(conn_.db, kCreateTable)) != SQLITE_OK) {
        return fail(rc);
    }
    const std::pair<const char*, sqlite3_stmt**> statements[] = {{kUpsert, &conn_.upsert},
                                                                 {kSelect, &conn_.select},
                                                                 {kDelete, &conn_.remove},
                                                                 {kDeleteAll, &conn_.removeAll}};
    for (const auto& [sql, statement] : statements) {
        rc = sqlite3_prepare_v3(conn_.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    return OpenResult::Ok;
}

void KeyValueStore::close(Connection& connection) {
    for (sqlite3_stmt** statement :
         {&connection.upsert, &connection.select, &connection.remove, &connection.removeAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(connection.db);
    connection.db = nullptr;
}

bool KeyValueStore::readIntoMemory(std::string& reason) {
    // A read-only folder cannot hold the WAL index; an immutable open reads the file as it is.
    sqlite3* source = nullptr;
    bool opened = false;
    if (!linkedMember(path_).empty()) {
        return false;
    }
    for (const char* query : {"mode=ro", "immutable=1"}) {
        std::string uri = fileUri(resolvedFolder(path_), query);
        if (sqlite3_open_v2(uri.c_str(), &source,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK) {
            Rows rows;
            if (queryRows(source, "PRAGMA integrity_check", rows) == SQLITE_OK &&
                rows.size() == 1 && rows[0][0] == "ok" &&
                queryRows(source, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'", rows) ==
                    SQLITE_OK &&
                rows.size() == 1 && rows[0][0] == kCreateTable) {
                opened = true;
                break;
            }
        }
        sqlite3_close_v2(source);
        source = nullptr;
    }
    // The memory database answers the getters; without a readable file it starts empty.
    if (openAt(":memory:", reason) != OpenResult::Ok) {
        Log::error("KeyValueStore: no in-memory database either (" + reason +
                   "); only this run's writes can be read back");
        sqlite3_close_v2(source);
        return false;
    }
    persistent_ = false;
    if (!opened) {
        return false;
    }
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(source, "SELECT key, value FROM prefs", -1, &rows, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(rows) == SQLITE_ROW) {
        StatementUse use(conn_.upsert);
        sqlite3_bind_value(conn_.upsert, 1, sqlite3_column_value(rows, 0));
        sqlite3_bind_value(conn_.upsert, 2, sqlite3_column_value(rows, 1));
        sqlite3_step(conn_.upsert);
    }
    sqlite3_finalize(rows);
    sqlite3_close_v2(source);
    return true;
}

bool KeyValueStore::fileMoved() const {
    if (!persistent_) {
        return false;
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    return info.st_dev != fileDevice_ || info.st_ino != fileInode_;
}

void KeyValueStore::recoverMovedFile() {
    Log::error("KeyValueStore: " + path_ +
               " was deleted or replaced while the game ran; writing the saved game there again");
    // The connection still reads the file it opened, unlinked or not: every value the game
    // holds goes into the new file, which then says exactly what the game shows.
    walkRows([this](std::string key, Value value) {
        if (unsaved_.count(key) != 0) {
            return;
        }
        Unsaved held;
        if (auto* i = std::get_if<long long>(&value)) {
            held = Unsaved{Unsaved::Kind::Int, *i, 0.0, {}};
        } else if (auto* f = std::get_if<double>(&value)) {
            held = Unsaved{Unsaved::Kind::Float, 0, *f, {}};
        } else {
            held = Unsaved{Unsaved::Kind::String, 0, 0.0, std::get<std::string>(std::move(value))};
        }
        unsaved_.emplace(std::move(key), std::move(held));
    });
    clearedAll_ = true;
    // Closing checkpoints and then deletes the log by name. Only when the log under that name is
    // still this connection's: a stale one beside a new file would be replayed into it, and one
    // that came with a new file is that file's.
    struct stat wal {};
    const bool ownLog = walInode_ != 0 && ::stat((path_ + "-wal").c_str(), &wal) == 0 &&
                        wal.st_dev == fileDevice_ && wal.st_ino == walInode_;
    sqlite3_db_config(conn_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, ownLog ? 0 : 1, nullptr);
    close(conn_);
    walInode_ = 0;
    persistent_ = false;
    if (!openFile(false)) {
        markUnsaved();
    }
}

bool KeyValueStore::writeNow(const std::string& key, const Unsaved& value) {
    using Kind = Unsaved::Kind;
    sqlite3_stmt* statement = value.kind == Kind::Deleted ? conn_.remove : conn_.upsert;
    if (statement == nullptr) {
        return false;
    }
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) {
        switch (value.kind) {
            case Kind::Int:
                rc = sqlite3_bind_int64(statement, 2, value.i);
                break;
            case Kind::Float:
                rc = sqlite3_bind_double(statement, 2, value.f);
                break;
            case Kind::String:
                rc = bindText(statement, 2, value.s);
                break;
            case Kind::Deleted:
                break;
        }
    }
    return rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
}

bool KeyValueStore::commitHeld(bool wait) {
    if (!hasUnsavedWrites()) {
        return true;
    }
    if (!persistent_ || conn_.db == nullptr) {
        return false;
    }
    if (fileMoved()) {
        recoverMovedFile();
        if (!persistent_) {
            return false;
        }
    }
    sqlite3* db = conn_.db;
    sqlite3_busy_timeout(db, wait ? kCloseBusyTimeoutMs : 0);
    std::vector<std::string> keys;
    bool ok = execSql(db, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && clearedAll_) {
        StatementUse use(conn_.removeAll);
        int rc;
        while ((rc = sqlite3_step(conn_.removeAll)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(conn_.removeAll, 0);
            keys.emplace_back(reinterpret_cast<const char*>(key),
                              static_cast<std::size_t>(sqlite3_column_bytes(conn_.removeAll, 0)));
        }
        ok = rc == SQLITE_DONE;
    }
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        ok = writeNow(it->first, it->second);
    }
    ok = ok && execSql(db, "COMMIT") == SQLITE_OK;
    sqlite3_busy_timeout(db, 0);
    if (!ok) {
        if (!failing_) {
            Log::error("KeyValueStore: cannot save " + std::to_string(unsaved_.size()) +
                       " writes in " + path_ + ": " + sqlite3_errmsg(db) +
                       "; they are held and retried");
        }
        failing_ = true;
        if (sqlite3_get_autocommit(db) == 0) {
            execSql(db, "ROLLBACK");
        }
        return false;
    }
    if (failing_) {
        Log::info("KeyValueStore: the writes held in memory are saved in " + path_);
        failing_ = false;
    }
    if (struct stat wal{}; walInode_ == 0 && ::stat((path_ + "-wal").c_str(), &wal) == 0) {
        walInode_ = wal.st_ino;
    }
    for (const auto& entry : unsaved_) {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    unsaved_.clear();
    clearedAll_ = false;
    landed(std::move(keys));
    return true;
}

void KeyValueStore::landed(std::vector<std::string> keys) {
    if (!durabilityHook_) {
        // Everything held has landed: a later fault is news to the player again.
        unsavedSeen_ = false;
        for (const auto& key : keys) {
            notify(key, WriteState::Saved);
        }
        return;
    }
    // Each flush carries the keys committed before it; one that fails leaves its keys to the
    // next that gets through, so they are reported once they are lasting.
    std::weak_ptr<bool> alive = alive_;
    durabilityHook_([this, alive, keys = std::move(keys)](bool lasting) {
        auto still = alive.lock();
        if (!still || !*still) {
            return;
        }
        if (!lasting) {
            unflushed_.insert(unflushed_.end(), keys.begin(), keys.end());
            markUnsaved();
            return;
        }
        std::vector<std::string> ready = std::move(unflushed_);
        unflushed_.clear();
        if (!ready.empty()) {
            Log::info("KeyValueStore: the writes kept in memory are saved in " + path_);
        }
        ready.insert(ready.end(), keys.begin(), keys.end());
        if (unsaved_.empty() && !clearedAll_) {
            unsavedSeen_ = false;
        }
        for (const auto& key : ready) {
            notify(key, WriteState::Saved);
        }
    });
}

void KeyValueStore::commit() {
    std::vector<std::string> fresh = std::move(fresh_);
    fresh_.clear();
    if (commitHeld(false)) {
        return;
    }
    markUnsaved();
    std::vector<std::string> told;
    for (const auto& key : fresh) {
        if (std::find(told.begin(), told.end(), key) == told.end()) {
            told.push_back(key);
            notify(key, WriteState::Deferred);
        }
    }
}

bool KeyValueStore::retryUnsaved() {
    if (!persistent_) {
        reopen();
    }
    return commitHeld(false);
}

void KeyValueStore::setUnsavedListener(UnsavedListener listener) {
    unsavedListener_ = std::move(listener);
    if (unsavedSeen_ && unsavedListener_) {
        unsavedListener_();
    }
}

void KeyValueStore::markUnsaved() {
    if (unsavedSeen_) {
        return;
    }
    // Set before the listener runs, so a listener that itself writes to the store is not called
    // again from within its own call. It is never cleared, which keeps this to one report per
    // store.
    unsavedSeen_ = true;
    Log::error("KeyValueStore: progress cannot be written to " + path_ +
               " now; it is kept in memory and written as soon as it can be");
    if (unsavedListener_) {
        unsavedListener_();
    }
}

void KeyValueStore::store(const std::string& key, Unsaved value) {
    // Every write joins the held ones, so the disk never holds a newer value under an older.
    unsaved_[key] = std::move(value);
    fresh_.push_back(key);
    if (!inGroup()) {
        commit();
    }
}

// Gives the kept write, or a Deleted entry when a kept clear covers the key, or null when the
// table has to be asked. The pointer is good only until unsaved_ changes.
const KeyValueStore::Unsaved* KeyValueStore::findUnsaved(const std::string& key) const {
    static const Unsaved kAbsent{};
    auto it = unsaved_.find(key);
    if (it != unsaved_.end()) {
        return &it->second;
    }
    return clearedAll_ ? &kAbsent : nullptr;
}

std::vector<std::string> KeyValueStore::storedKeys() const {
    std::vector<std::string> keys;
    Rows rows;
    if (conn_.db != nullptr && queryRows(conn_.db, "SELECT key FROM prefs", rows) == SQLITE_OK) {
        for (auto& row : rows) {
            keys.push_back(std::move(row[0]));
        }
    }
    return keys;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    store(key, Unsaved{Unsaved::Kind::Int, value, 0.0, {}});
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        // SQLite stores NaN as NULL.
        Log::warning("KeyValueStore: saving NaN under " + key + "; it reads back as the fallback");
    }
    // A double holds every float exactly, so the value read back is the one that was set.
    store(key, Unsaved{Unsaved::Kind::Float, 0, static_cast<double>(value), {}});
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    store(key, Unsaved{Unsaved::Kind::String, 0, 0.0, value});
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    if (const Unsaved* u = findUnsaved(key)) {
        return u->kind == Unsaved::Kind::Int ? static_cast<int>(u->i) : fallback;
    }
    int result = fallback;
    readValue(conn_.db, conn_.select, key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) {
            return;
        }
        sqlite3_int64 value = sqlite3_column_int64(row, 0);
        if (value >= INT_MIN && value <= INT_MAX) {
            result = static_cast<int>(value);
        }
    });
    return result;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    if (const Unsaved* u = findUnsaved(key)) {
        return u->kind == Unsaved::Kind::Float && !std::isnan(u->f) ? static_cast<float>(u->f)
                                                                    : fallback;
    }
    float result = fallback;
    readValue(conn_.db, conn_.select, key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_FLOAT) {
            return;
        }
        double value = sqlite3_column_double(row, 0);
        if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX) {
            result = static_cast<float>(value);
        }
    });
    return result;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    if (const Unsaved* u = findUnsaved(key)) {
        return u->kind == Unsaved::Kind::String ? u->s : fallback;
    }
    std::string result = fallback;
    readValue(conn_.db, conn_.select, key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            return;
        }
        const unsigned char* text = sqlite3_column_text(row, 0);
        result.assign(reinterpret_cast<const char*>(text),
                      static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
    return result;
}

bool KeyValueStore::hasKey(const std::string& key) const {
    if (const Unsaved* u = findUnsaved(key)) {
        return u->kind != Unsaved::Kind::Deleted &&
               !(u->kind == Unsaved::Kind::Float && std::isnan(u->f));
    }
    return readValue(conn_.db, conn_.select, key, [](sqlite3_stmt*) {});
}

void KeyValueStore::deleteKey(const std::string& key) {
    // A default Unsaved has the kind Deleted, so a delete is kept and retried like a set.
    store(key, Unsaved{});
}

void KeyValueStore::deleteAll() {
    // Held like any other write: every key reads as absent until the clear is committed.
    std::vector<std::string> removed = clearedAll_ ? std::vector<std::string>{} : storedKeys();
    for (const auto& [key, value] : unsaved_) {
        if (value.kind != Unsaved::Kind::Deleted) {
            removed.push_back(key);
        }
    }
    unsaved_.clear();
    clearedAll_ = true;
    fresh_.insert(fresh_.end(), removed.begin(), removed.end());
    if (!inGroup()) {
        commit();
    }
}

std::size_t KeyValueStore::addWriteListener(WriteListener listener) {
    return listeners_.add(std::move(listener));
}

void KeyValueStore::removeWriteListener(std::size_t id) {
    listeners_.remove(id);
}

void KeyValueStore::notify(const std::string& key, WriteState state) {
    listeners_.notify(key, state);
}

void KeyValueStore::walkRows(const std::function<void(std::string key, Value value)>& visit) const {
    if (conn_.db == nullptr || clearedAll_) {
        return;
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(conn_.db, "SELECT key, value FROM prefs", -1, &rows, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
            switch (sqlite3_column_type(rows, 1)) {
                case SQLITE_INTEGER:
                    visit(std::move(key), static_cast<long long>(sqlite3_column_int64(rows, 1)));
                    break;
                case SQLITE_FLOAT:
                    visit(std::move(key), sqlite3_column_double(rows, 1));
                    break;
                case SQLITE_TEXT:
                    visit(std::move(key),
                          std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(rows, 1))));
                    break;
                default:
                    // A blob or a null is no value the store writes.
                    break;
            }
        }
    }
    sqlite3_finalize(rows);
}

std::map<std::string, KeyValueStore::Value> KeyValueStore::entries() const {
    std::map<std::string, Value> values;
    walkRows([&values](std::string key, Value value) {
        values.insert_or_assign(std::move(key), std::move(value));
    });
    for (const auto& [key, u] : unsaved_) {
        switch (u.kind) {
            case Unsaved::Kind::Int:
                values[key] = u.i;
                break;
            case Unsaved::Kind::Float:
                // NaN reads as absent, as it does once on disk.
                if (std::isnan(u.f)) {
                    values.erase(key);
                } else {
                    values[key] = u.f;
                }
                break;
            case Unsaved::Kind::String:
                values[key] = u.s;
                break;
            case Unsaved::Kind::Deleted:
                values.erase(key);
                break;
        }
    }
    return values;
}

}  // namespace glintmoor
