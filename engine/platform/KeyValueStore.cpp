#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace glintmoor {
namespace {

// Compared verbatim with what an existing file holds: SQLite keeps the statement as written.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs RETURNING key";

constexpr int kMaxAsideNumber = 1000;

KeyValueStore::Flush& flushHook() {
    static KeyValueStore::Flush flush;
    return flush;
}

std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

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
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

using Rows = std::vector<std::vector<std::string>>;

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

bool pathTaken(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

// Makes a rename or a new folder durable: the entry lives in its parent directory.
void syncFolder(const std::string& folder) {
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
        const std::string from = file + suffix;
        if (!pathTaken(from)) {
            continue;
        }
        fs::rename(from, staging + "/" + base + suffix, ec);
        if (ec) {
            return "";
        }
    }
    syncFolder(staging);
    syncFolder(parentOf(file));
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        std::string aside = file + ".damaged-" + std::to_string(n);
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
    if (!std::filesystem::is_directory(staging, ec)) {
        if (!std::filesystem::create_directory(staging, ec) || ec) {
            return "";
        }
        syncFolder(parentOf(file));
    }
    return finishAside(file);
}

// "file:" URIs take the path percent-encoded where it could read as a query or an escape.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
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
    if (select == nullptr) {
        return false;
    }
    StatementUse use(select);
    int rc = bindText(select, 1, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(select);
    }
    if (rc == SQLITE_ROW) {
        read(select);
        return true;
    }
    if (rc != SQLITE_DONE) {
        Log::error("KeyValueStore: cannot read " + key + ": " + sqlite3_errmsg(db));
    }
    return false;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    assert(!path_.empty() && "an empty path would open a throwaway temporary database");
    open();
}

KeyValueStore::~KeyValueStore() {
    if (!retryUnsaved()) {
        Log::error("KeyValueStore: " + std::to_string(unsaved_.size()) +
                   " writes could not be saved in " + path_ + " before closing");
    }
    *alive_ = false;
    close();
}

KeyValueStore& KeyValueStore::shared() {
    auto& store = sharedStore();
    if (!store) {
        store = std::make_unique<KeyValueStore>(Paths::join(Paths::dataDir(), "prefs.db"));
    }
    return *store;
}

void KeyValueStore::resetShared() {
    sharedStore().reset();
}

void KeyValueStore::open() {
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) {
        Paths::ensureDirectory(parent.string());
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
            Log::error("KeyValueStore: " + path_ + " is damaged (" + reason +
                       ") and cannot be moved aside");
        } else {
            Log::error("KeyValueStore: " + path_ + " is damaged (" + reason + "); moved it to " +
                       aside + " and starting from defaults");
            result = openAt(path_, reason);
        }
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }
    if (result == OpenResult::Failed && readIntoMemory(reason)) {
        Log::error("KeyValueStore: cannot write " + path_ +
                   "; read the saved game from it, and this run's progress is kept in memory");
        return;
    }
    Log::error("KeyValueStore: cannot use " + path_ + " (" + reason +
               "); saved state is kept in memory for this run only");
    if (openAt(":memory:", reason) != OpenResult::Ok) {
        Log::error("KeyValueStore: no in-memory database either (" + reason +
                   "); nothing will be saved");
    }
}

KeyValueStore::OpenResult KeyValueStore::openAt(const std::string& file, std::string& reason) {
    auto fail = [&](int rc) {
        reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        bool damaged = isDamage(rc) || isDamage(db_ != nullptr ? sqlite3_errcode(db_) : rc);
        close();
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    };
    auto damaged = [&](std::string why) {
        reason = std::move(why);
        close();
        return OpenResult::Damaged;
    };

    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must neither checkpoint into it nor delete its
    // WAL: a file that is set aside keeps everything it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checked before any pragma that writes, for the same reason.
    Rows rows;
    if ((rc = queryRows(db_, "PRAGMA integrity_check", rows)) != SQLITE_OK) {
        return fail(rc);
    }
    if (rows.size() != 1 || rows[0].empty() || rows[0][0] != "ok") {
        return damaged("integrity_check: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]));
    }
    if ((rc = queryRows(db_, "SELECT name, sql FROM sqlite_schema WHERE type = 'table'", rows)) !=
        SQLITE_OK) {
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

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    const bool wal = !flushHook();
    if ((rc = queryRows(db_, wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE",
                        rows)) != SQLITE_OK) {
        return fail(rc);
    }
    if (wal && file != ":memory:" && (rows.empty() || rows[0][0] != "wal")) {
        Log::warning("KeyValueStore: " + file +
                     " stays out of WAL mode; writes sync a rollback journal instead");
    }
    // With WAL, FULL syncs the log on every commit: a setter's value survives a power cut.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
        return fail(rc);
    }
    if (!haveTable &&
        (rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &upsert_}, {kSelect, &select_}, {kDelete, &delete_}, {kDeleteAll, &deleteAll_}};
    for (const auto& [sql, statement] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    return OpenResult::Ok;
}

void KeyValueStore::close() {
    for (sqlite3_stmt** statement : {&upsert_, &select_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::execute(sqlite3_stmt* statement, const std::string& key, const char* action) {
    if (statement == nullptr) {
        return false;
    }
    StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::error(std::string("KeyValueStore: cannot ") + action + " " + key + " in " + path_ +
                   ": " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool KeyValueStore::readIntoMemory(std::string& reason) {
    // A read-only folder cannot hold the WAL index; an immutable open reads the file as it is.
    sqlite3* source = nullptr;
    bool opened = false;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        std::string uri = fileUri(path_, query);
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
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
    if (!opened) {
        return false;
    }
    if (openAt(":memory:", reason) != OpenResult::Ok) {
        sqlite3_close_v2(source);
        return false;
    }
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(source, "SELECT key, value FROM prefs", -1, &rows, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(rows) == SQLITE_ROW) {
        StatementUse use(upsert_);
        sqlite3_bind_value(upsert_, 1, sqlite3_column_value(rows, 0));
        sqlite3_bind_value(upsert_, 2, sqlite3_column_value(rows, 1));
        sqlite3_step(upsert_);
    }
    sqlite3_finalize(rows);
    sqlite3_close_v2(source);
    persistent_ = false;
    return true;
}

bool KeyValueStore::writeNow(const std::string& key, const Unsaved& value) {
    using Kind = Unsaved::Kind;
    sqlite3_stmt* statement = value.kind == Kind::Deleted ? delete_ : upsert_;
    if (statement == nullptr || bindText(statement, 1, key) != SQLITE_OK) {
        return false;
    }
    int rc = SQLITE_OK;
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
    if (rc != SQLITE_OK) {
        sqlite3_reset(statement);
        return false;
    }
    return execute(statement, key, value.kind == Kind::Deleted ? "delete" : "save");
}

bool KeyValueStore::clearNow(std::vector<std::string>* removed) {
    if (deleteAll_ == nullptr) {
        return false;
    }
    StatementUse use(deleteAll_);
    int rc;
    while ((rc = sqlite3_step(deleteAll_)) == SQLITE_ROW) {
        if (removed != nullptr) {
            const unsigned char* key = sqlite3_column_text(deleteAll_, 0);
            removed->emplace_back(reinterpret_cast<const char*>(key),
                                  static_cast<std::size_t>(sqlite3_column_bytes(deleteAll_, 0)));
        }
    }
    // The rows come before the commit, which happens only as the statement finishes.
    if (rc != SQLITE_DONE) {
        Log::error("KeyValueStore: cannot delete all keys in " + path_ + ": " +
                   sqlite3_errmsg(db_));
        if (removed != nullptr) {
            removed->clear();
        }
        return false;
    }
    return true;
}

bool KeyValueStore::retryUnsaved() {
    if (unsaved_.empty() && !clearedAll_) {
        return true;
    }
    if (db_ == nullptr) {
        return false;
    }
    sqlite3_busy_timeout(db_, kRetryBusyTimeoutMs);
    if (clearedAll_ && clearNow(nullptr)) {
        clearedAll_ = false;
    }
    if (!clearedAll_) {
        for (auto it = unsaved_.begin(); it != unsaved_.end();) {
            if (!writeNow(it->first, it->second)) {
                break;
            }
            it = unsaved_.erase(it);
        }
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (unsaved_.empty() && !clearedAll_) {
        Log::info("KeyValueStore: the writes kept in memory are saved in " + path_);
        return true;
    }
    return false;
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
    unsavedSeen_ = true;
    Log::error("KeyValueStore: progress cannot be written to " + path_ +
               " now; it is kept in memory and written as soon as it can be");
    if (unsavedListener_) {
        unsavedListener_();
    }
}

void KeyValueStore::store(const std::string& key, Unsaved value) {
    if (!persistent_) {
        // The memory database is all there is this run.
        if (writeNow(key, value)) {
            markUnsaved();
            notify(key);
        }
        return;
    }
    // Earlier kept writes go first, and while any is left a later one joins them, so the disk
    // never holds a newer value under an older one.
    if (retryUnsaved() && writeNow(key, value)) {
        committed({key});
        return;
    }
    unsaved_[key] = std::move(value);
    markUnsaved();
    notify(key);
}

const KeyValueStore::Unsaved* KeyValueStore::findUnsaved(const std::string& key) const {
    static const Unsaved kAbsent{};
    auto it = unsaved_.find(key);
    if (it != unsaved_.end()) {
        return &it->second;
    }
    return clearedAll_ ? &kAbsent : nullptr;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    store(key, Unsaved{Unsaved::Kind::Int, value, 0.0, {}});
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        // SQLite stores NaN as NULL.
        Log::warning("KeyValueStore: saving NaN under " + key + "; it reads back as the fallback");
    }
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
    readValue(db_, select_, key, [&](sqlite3_stmt* row) {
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
    readValue(db_, select_, key, [&](sqlite3_stmt* row) {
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
    readValue(db_, select_, key, [&](sqlite3_stmt* row) {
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
    return readValue(db_, select_, key, [](sqlite3_stmt*) {});
}

void KeyValueStore::deleteKey(const std::string& key) {
    store(key, Unsaved{});
}

void KeyValueStore::deleteAll() {
    std::vector<std::string> removed;
    if (persistent_ ? retryUnsaved() && clearNow(&removed) : clearNow(&removed)) {
        if (persistent_) {
            committed(std::move(removed));
        } else {
            for (const auto& key : removed) {
                notify(key);
            }
        }
        return;
    }
    // Kept like any other write: every key reads as absent until the clear reaches the disk.
    for (const auto& [key, value] : unsaved_) {
        if (value.kind != Unsaved::Kind::Deleted) {
            removed.push_back(key);
        }
    }
    unsaved_.clear();
    clearedAll_ = true;
    markUnsaved();
    for (const auto& key : removed) {
        notify(key);
    }
}

std::size_t KeyValueStore::addWriteListener(WriteListener listener) {
    std::size_t id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void KeyValueStore::removeWriteListener(std::size_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void KeyValueStore::notify(const std::string& key) {
    // Listeners may add or remove listeners while being called: those added now wait for the
    // next write, and one removed by an earlier listener is not called.
    std::vector<std::size_t> ids;
    for (const auto& entry : listeners_) {
        ids.push_back(entry.first);
    }
    for (std::size_t id : ids) {
        auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                  [id](const auto& entry) { return entry.first == id; });
        if (found != listeners_.end()) {
            WriteListener listener = found->second;
            listener(key);
        }
    }
}

void KeyValueStore::setFlush(Flush flush) {
    flushHook() = std::move(flush);
}

void KeyValueStore::committed(std::vector<std::string> keys) {
    const Flush& flush = flushHook();
    if (!flush) {
        for (const auto& key : keys) {
            notify(key);
        }
        return;
    }
    // Each flush carries the keys committed before it; one that fails leaves its keys to the
    // next, so they are reported in order once they are lasting.
    flush([this, alive = alive_, keys = std::move(keys)](bool lasting) {
        if (!*alive) {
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
        for (const auto& key : ready) {
            notify(key);
        }
    });
}

std::map<std::string, KeyValueStore::Value> KeyValueStore::entries() const {
    std::map<std::string, Value> values;
    if (db_ != nullptr && !clearedAll_) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &rows, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(rows) == SQLITE_ROW) {
                std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                                static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
                switch (sqlite3_column_type(rows, 1)) {
                    case SQLITE_INTEGER:
                        values[key] = static_cast<long long>(sqlite3_column_int64(rows, 1));
                        break;
                    case SQLITE_FLOAT:
                        values[key] = sqlite3_column_double(rows, 1);
                        break;
                    case SQLITE_TEXT:
                        values[key] =
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                                        static_cast<std::size_t>(sqlite3_column_bytes(rows, 1)));
                        break;
                    default:
                        break;
                }
            }
        }
        sqlite3_finalize(rows);
    }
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
