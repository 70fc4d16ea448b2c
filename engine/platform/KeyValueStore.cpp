#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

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

// A rollback journal is moved too: SQLite would replay a leftover one into the fresh file.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxAsideNumber = 1000;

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

// Renames file and its sidecars to the first free "<file>.damaged-<n>", keeping the set
// together so it can still be opened for a look. Returns the new name, or "" on failure.
std::string moveAside(const std::string& file) {
    namespace fs = std::filesystem;
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        std::string aside = file + ".damaged-" + std::to_string(n);
        bool taken = pathTaken(aside);
        for (const char* suffix : kSidecars) {
            taken = taken || pathTaken(aside + suffix);
        }
        if (taken) {
            continue;
        }
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) {
            return "";
        }
        for (const char* suffix : kSidecars) {
            std::string sidecar = file + suffix;
            if (!pathTaken(sidecar)) {
                continue;
            }
            fs::rename(sidecar, aside + suffix, ec);
            // A stale WAL beside the fresh file would be replayed into it.
            if (ec && (!fs::remove(sidecar, ec) || ec)) {
                return "";
            }
        }
        return aside;
    }
    return "";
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
    // Until the file is known to be ours, closing must neither checkpoint into it nor delete its
    // WAL: a file that is set aside keeps everything it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checked before any pragma that writes, for the same reason.
    Rows rows;
    if ((rc = queryRows(db_, "PRAGMA quick_check", rows)) != SQLITE_OK) {
        return fail(rc);
    }
    if (rows.size() != 1 || rows[0].empty() || rows[0][0] != "ok") {
        return damaged("quick_check: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]));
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

    if ((rc = queryRows(db_, "PRAGMA journal_mode = WAL", rows)) != SQLITE_OK) {
        return fail(rc);
    }
    if (file != ":memory:" && (rows.empty() || rows[0][0] != "wal")) {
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

void KeyValueStore::setInt(const std::string& key, int value) {
    if (upsert_ == nullptr || bindText(upsert_, 1, key) != SQLITE_OK ||
        sqlite3_bind_int(upsert_, 2, value) != SQLITE_OK) {
        Log::error("KeyValueStore: cannot save " + key);
        return;
    }
    if (execute(upsert_, key, "save")) {
        notify(key);
    }
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        // SQLite stores NaN as NULL.
        Log::warning("KeyValueStore: saving NaN under " + key + "; it reads back as the fallback");
    }
    if (upsert_ == nullptr || bindText(upsert_, 1, key) != SQLITE_OK ||
        sqlite3_bind_double(upsert_, 2, static_cast<double>(value)) != SQLITE_OK) {
        Log::error("KeyValueStore: cannot save " + key);
        return;
    }
    if (execute(upsert_, key, "save")) {
        notify(key);
    }
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    if (upsert_ == nullptr || bindText(upsert_, 1, key) != SQLITE_OK ||
        bindText(upsert_, 2, value) != SQLITE_OK) {
        Log::error("KeyValueStore: cannot save " + key +
                   (db_ != nullptr ? std::string(": ") + sqlite3_errmsg(db_) : ""));
        return;
    }
    if (execute(upsert_, key, "save")) {
        notify(key);
    }
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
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
    return readValue(db_, select_, key, [](sqlite3_stmt*) {});
}

void KeyValueStore::deleteKey(const std::string& key) {
    if (delete_ == nullptr || bindText(delete_, 1, key) != SQLITE_OK) {
        Log::error("KeyValueStore: cannot delete " + key);
        return;
    }
    if (execute(delete_, key, "delete")) {
        notify(key);
    }
}

void KeyValueStore::deleteAll() {
    if (deleteAll_ == nullptr) {
        return;
    }
    std::vector<std::string> removed;
    {
        StatementUse use(deleteAll_);
        int rc;
        while ((rc = sqlite3_step(deleteAll_)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(deleteAll_, 0);
            removed.emplace_back(reinterpret_cast<const char*>(key),
                                 static_cast<std::size_t>(sqlite3_column_bytes(deleteAll_, 0)));
        }
        // The rows come before the commit, which happens only as the statement finishes.
        if (rc != SQLITE_DONE) {
            Log::error("KeyValueStore: cannot delete all keys in " + path_ + ": " +
                       sqlite3_errmsg(db_));
            return;
        }
    }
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

}  // namespace glintmoor
