/*
 * Tests the SQLite-backed KeyValueStore through its own calls and, from outside, through separate
 * SQLite connections and the raw bytes of its files. The trouble it must survive is made for real:
 * another connection holds the write lock, a process limit stops files growing, files are
 * corrupted, replaced or linked, and a child process is killed. The fixture gives each test a
 * temporary folder of its own. The inner braces matter: they close one store before the next opens
 * the same file or before its bytes are read.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/LogCapture.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;
using WriteState = KeyValueStore::WriteState;

// mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer. On
// failure the test is marked failed and an empty path comes back.
std::string makeTempDir() {
    std::string dir = (fs::temp_directory_path() / "glintmoor-kv-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return {};
    }
    return dir;
}

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string and no failure of its own.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a connection of its own, as another program would.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    // The message is allocated by SQLite and has to be released with its own function; releasing
    // null, as after success, does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the first column of the first row as text whatever its type, so 5 reads as "5", and an
// empty string when there is no row. A NULL column would come back as a null pointer, so a query
// that may yield NULL has to wrap it, as onDisk() does with coalesce.
std::string querySingle(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    std::string result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return result;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        // Just a name so far: the file is made by whatever the test opens or writes there.
        // SharedStoreFollowsTheDataDirectory also relies on it being the name the shared store
        // uses.
        path = dir + "/prefs.db";
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up cannot upset a test
        // that has finished.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string dir;
    std::string path;
};

// `type` tells which of i, f and s counts; the other two keep neutral values.
struct StoredValue {
    std::string key;
    enum { Int, Float, String } type;
    int i = 0;
    float f = 0.0f;
    std::string s;
};

StoredValue intValue(std::string key, int i) {
    return {std::move(key), StoredValue::Int, i, 0.0f, ""};
}
StoredValue floatValue(std::string key, float f) {
    return {std::move(key), StoredValue::Float, 0, f, ""};
}
StoredValue stringValue(std::string key, std::string s) {
    return {std::move(key), StoredValue::String, 0, 0.0f, std::move(s)};
}

// One list serves both the writing and the checking loops. It holds the edges of each type: the
// int limits, negative zero, the smallest denormal, an infinity, an empty key and an empty value,
// text that would break a statement if pasted into it, and NULs inside strings. Those need an
// explicit length: without the 3, "a\0b" would end at the NUL and become "a".
const std::vector<StoredValue>& sampleValues() {
    static const std::vector<StoredValue> values = {
        intValue("coins", 42),
        intValue("lowest", INT_MIN),
        intValue("highest", INT_MAX),
        intValue("", -7),
        floatValue("volume", 0.35f),
        floatValue("negativeZero", -0.0f),
        floatValue("tiny", std::numeric_limits<float>::denorm_min()),
        floatValue("huge", FLT_MAX),
        floatValue("forever", -std::numeric_limits<float>::infinity()),
        stringValue("name", "Glint"),
        stringValue("empty", ""),
        stringValue("nul", std::string("a\0b", 3)),
        stringValue("long", std::string(100000, 'x')),
        stringValue("关卡/7 ✨", "完成 🎉"),
        stringValue("'); DROP TABLE prefs; --", "\"'; DELETE FROM prefs"),
        intValue(std::string("k\0ey", 4), 9),
    };
    return values;
}

// The fallbacks 123, 1.5 and "fallback" match none of the samples, so a getter that missed the key
// cannot pass for one that found it.
void expectStored(const KeyValueStore& store, const StoredValue& v) {
    SCOPED_TRACE("key " + v.key);
    ASSERT_TRUE(store.hasKey(v.key));
    switch (v.type) {
        case StoredValue::Int:
            EXPECT_EQ(store.getInt(v.key, 123), v.i);
            break;
        case StoredValue::Float:
            EXPECT_EQ(store.getFloat(v.key, 1.5f), v.f);
            // -0.0 == 0.0 is true, so the comparison above would not notice a lost sign.
            EXPECT_EQ(std::signbit(store.getFloat(v.key, 1.5f)), std::signbit(v.f));
            break;
        case StoredValue::String:
            EXPECT_EQ(store.getString(v.key, "fallback"), v.s);
            break;
    }
}

TEST_F(KeyValueStoreTest, RoundTripsEachTypeAndKeepsValuesAcrossReopen) {
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.isPersistent());
        for (const auto& v : sampleValues()) {
            switch (v.type) {
                case StoredValue::Int:
                    store.setInt(v.key, v.i);
                    break;
                case StoredValue::Float:
                    store.setFloat(v.key, v.f);
                    break;
                case StoredValue::String:
                    store.setString(v.key, v.s);
                    break;
            }
        }
        // Read back through the store that wrote them, then below through a second one, which has
        // nothing but the file to go by.
        for (const auto& v : sampleValues()) {
            expectStored(store, v);
        }
    }
    KeyValueStore reopened(path);
    for (const auto& v : sampleValues()) {
        expectStored(reopened, v);
    }
    // Keys that differ only past an embedded NUL are distinct.
    EXPECT_FALSE(reopened.hasKey("k"));
}

TEST_F(KeyValueStoreTest, OverwritingReplacesValueAndType) {
    KeyValueStore store(path);
    store.setInt("best", 3);
    store.setInt("best", 5);
    EXPECT_EQ(store.getInt("best"), 5);
    store.setString("best", "five");
    // Storing a string under the key replaces the int instead of standing beside it, so the int
    // getter is left with its fallback.
    EXPECT_EQ(store.getInt("best", -1), -1);
    EXPECT_EQ(store.getString("best"), "five");
}

TEST_F(KeyValueStoreTest, AbsentOrMismatchedKeysGiveTheFallback) {
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getFloat("absent"), 0.0f);
    EXPECT_EQ(store.getString("absent"), "");
    EXPECT_EQ(store.getInt("absent", 11), 11);
    EXPECT_EQ(store.getFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("absent", "none"), "none");
    EXPECT_FALSE(store.hasKey("absent"));

    store.setInt("int", 7);
    store.setFloat("float", 7.0f);
    store.setString("string", "7");
    struct Case {
        const char* key;
        bool intMatches, floatMatches, stringMatches;
    };
    for (const Case& c : {Case{"int", true, false, false}, Case{"float", false, true, false},
                          Case{"string", false, false, true}}) {
        SCOPED_TRACE(c.key);
        // The same seven is stored in three types, so a getter that converted between them would
        // give 7 where the fallback is expected.
        EXPECT_EQ(store.getInt(c.key, -1), c.intMatches ? 7 : -1);
        EXPECT_EQ(store.getFloat(c.key, -1.0f), c.floatMatches ? 7.0f : -1.0f);
        EXPECT_EQ(store.getString(c.key, "fallback"), c.stringMatches ? "7" : "fallback");
    }

    // SQLite cannot hold a NaN: the key exists but reads as unset.
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(store.hasKey("nan"));
    EXPECT_EQ(store.getFloat("nan", 4.0f), 4.0f);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
    {
        KeyValueStore store(path);
        store.setInt("a", 1);
        store.setFloat("b", 2.0f);
        store.setString("c", "3");
        store.deleteKey("b");
        // Deleting a key that was never set has to pass without harm to the others.
        store.deleteKey("never-set");
        EXPECT_TRUE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_EQ(store.getFloat("b", 9.0f), 9.0f);
        EXPECT_TRUE(store.hasKey("c"));
    }
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("b"));
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("c"));
        // A write after deleteAll() must outlive the next opening while the deleted keys stay
        // gone, so the two have to reach the file in this order.
        store.setInt("after", 4);
    }
    KeyValueStore store(path);
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("c"));
    EXPECT_EQ(store.getInt("after"), 4);
}

TEST_F(KeyValueStoreTest, FileIsPlainSqliteInWalModeWithNativeTypes) {
    {
        KeyValueStore store(path);
        store.setInt("i", 1);
        store.setFloat("f", 1.5f);
        store.setString("s", "x");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // WAL mode is recorded in the database file itself, which is why a fresh connection reports it
    // after the store has closed.
    EXPECT_EQ(querySingle(db, "PRAGMA journal_mode"), "wal");
    // The inner ordering by key gives a stable result: f, i, s.
    EXPECT_EQ(querySingle(db,
                          "SELECT group_concat(key || '=' || typeof(value), ',') FROM "
                          "(SELECT * FROM prefs ORDER BY key)"),
              "f=real,i=integer,s=text");
    // Joins two flags of the table, strict and wr (WITHOUT ROWID); "11" means that both are set.
    EXPECT_EQ(querySingle(db, "SELECT strict || wr FROM pragma_table_list('prefs')"), "11");
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, SharedStoreFollowsTheDataDirectory) {
    const char* original = std::getenv("GLINTMOOR_DATA_DIR");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // calls below.
    std::string restore = original != nullptr ? original : "";
    std::string other = makeTempDir();

    setenv("GLINTMOOR_DATA_DIR", dir.c_str(), 1);
    // The shared store follows the variable when it is next opened, so every change of folder is a
    // setenv and then a reset.
    KeyValueStore::resetShared();
    KeyValueStore::shared().setInt("level", 12);
    EXPECT_EQ(KeyValueStore::shared().path(), path);
    EXPECT_TRUE(fs::exists(path));

    setenv("GLINTMOOR_DATA_DIR", other.c_str(), 1);
    KeyValueStore::resetShared();
    EXPECT_FALSE(KeyValueStore::shared().hasKey("level"));

    setenv("GLINTMOOR_DATA_DIR", dir.c_str(), 1);
    KeyValueStore::resetShared();
    EXPECT_EQ(KeyValueStore::shared().getInt("level"), 12);

    // Closes the shared store before its folder is removed, and leaves later tests to open one of
    // their own.
    KeyValueStore::resetShared();
    setenv("GLINTMOOR_DATA_DIR", restore.c_str(), 1);
    std::error_code ec;
    fs::remove_all(other, ec);
}

TEST_F(KeyValueStoreTest, WriteListenersHearEachCommittedKey) {
    KeyValueStore store(path);
    std::vector<std::string> heard;
    std::vector<int> seenValues;
    std::size_t id = store.addWriteListener([&](const std::string& key, WriteState state) {
        EXPECT_EQ(state, WriteState::Saved);
        heard.push_back(key);
        // -1 is recorded for keys that hold no int, such as volume and name; the value checked
        // below is the first, for coins.
        seenValues.push_back(store.getInt(key, -1));
    });
    store.setInt("coins", 5);
    store.setFloat("volume", 0.5f);
    store.setString("name", "x");
    // A deletion is told like a write, so volume is heard a second time.
    store.deleteKey("volume");
    EXPECT_EQ(heard, (std::vector<std::string>{"coins", "volume", "name", "volume"}));
    // Called after the write, so the listener reads the new value.
    EXPECT_EQ(seenValues.front(), 5);

    heard.clear();
    store.deleteAll();
    // Sorted first because the test does not fix the order in which deleteAll() reports its keys.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"coins", "name"}));

    heard.clear();
    store.removeWriteListener(id);
    store.setInt("coins", 6);
    EXPECT_TRUE(heard.empty());
}

TEST_F(KeyValueStoreTest, ListenerMayRemoveListenersAndWriteWhileCalled) {
    KeyValueStore store(path);
    int secondCalls = 0;
    std::size_t second = 0;
    store.addWriteListener([&](const std::string& key, WriteState) {
        // `second` is captured by reference and gets its id after this listener is added. The
        // removal takes effect within the notification already under way, so the second listener,
        // still waiting its turn, is not called for "trigger" at all.
        store.removeWriteListener(second);
        if (key == "trigger") {
            // Writing from inside a listener calls this listener again, with "echo". The test on
            // the key stops it there; without one the writes would recurse without end.
            store.setInt("echo", 1);
        }
    });
    second = store.addWriteListener([&](const std::string&, WriteState) { ++secondCalls; });
    store.setInt("trigger", 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(store.getInt("echo"), 1);
}

TEST_F(KeyValueStoreTest, AWriteTheFileRefusesIsKeptReadBackToldOnceAndSavedLater) {
    KeyValueStore store(path);
    store.setInt("coins", 1);
    store.setInt("gems", 4);
    std::vector<std::string> heard;
    store.addWriteListener([&](const std::string& key, WriteState state) {
        heard.push_back(key + (state == WriteState::Saved ? " saved" : " deferred"));
    });
    int told = 0;
    store.setUnsavedListener([&] { ++told; });
    EXPECT_EQ(told, 0);

    // Another program holds the write lock past the busy time-out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, not at the first change, so the store's next write
    // is sure to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ErrorCapture log;
        store.setInt("coins", 2);
        store.setString("name", "kept");
        store.deleteKey("gems");
        EXPECT_TRUE(log.contains("kept in memory"));
    }
    EXPECT_EQ(told, 1) << "the player is told once";
    EXPECT_TRUE(store.hasUnsavedWrites());
    EXPECT_EQ(heard,
              (std::vector<std::string>{"coins deferred", "name deferred", "gems deferred"}));
    EXPECT_EQ(store.getInt("coins"), 2);
    EXPECT_EQ(store.getString("name"), "kept");
    // gems is still 4 in the file at this point: a held deletion has to hide the stored value.
    EXPECT_FALSE(store.hasKey("gems"));
    // The type check holds for values kept in memory too: coins is a held int, so a string getter
    // gives its fallback.
    EXPECT_EQ(store.getString("coins", "not a string"), "not a string");

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_FALSE(store.hasKey("name"));
    // Written after the held deleteAll(). If the two reached the file the other way round, this 3
    // would be wiped.
    store.setInt("coins", 3);
    EXPECT_EQ(told, 1);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // The next write takes everything kept before it to the disk, in order.
    store.setInt("level", 7);
    // One successful write is enough to drain everything held. The checks below read through a
    // second store while the first is still open, so they see what the file holds and not the
    // first one's memory.
    EXPECT_FALSE(store.hasUnsavedWrites());
    KeyValueStore reopened(path + "");
    EXPECT_EQ(reopened.getInt("coins"), 3);
    EXPECT_EQ(reopened.getInt("level"), 7);
    // name was set, then deleted by deleteAll(), both while held. Finding it here would mean the
    // writes were replayed out of order.
    EXPECT_FALSE(reopened.hasKey("name"));
    EXPECT_FALSE(reopened.hasKey("gems"));
}

// The file may only grow so far, as on a disk that fills up mid-run.
class FileSizeLimit {
public:
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that SQLite can report. The limit covers every file
    // this process writes, not just the store's.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Lowering the soft limit alone leaves the hard one where it was, so the destructor can
        // raise it again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the old handler returns, so no write can meet the limit while
        // the signal would still end the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the process settings twice, the first time while the limit was still
    // wanted.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(KeyValueStoreTest, ADiskThatFillsMidRunLosesNoAcknowledgedWrite) {
    constexpr int kWrites = 600;
    const std::string value(1000, 'v');
    int told = 0;
    {
        KeyValueStore store(path);
        store.setUnsavedListener([&] { ++told; });
        store.setInt("before", 1);
        // The limit is set relative to the log's present size. That leaves room for 64 KiB more,
        // while 600 values of about 1000 bytes come to some 600 KB, so it is met partway through
        // the loop.
        const auto walSize = fs::file_size(path + "-wal");
        {
            FileSizeLimit full(walSize + 64 * 1024);
            for (int i = 0; i < kWrites; ++i) {
                store.setString("key" + std::to_string(i), value + std::to_string(i));
            }
            EXPECT_TRUE(store.hasUnsavedWrites()) << "the limit never bit";
            // The last value was written long after the limit was met, so this reads back a value
            // that is being held.
            EXPECT_EQ(store.getString("key" + std::to_string(kWrites - 1)),
                      value + std::to_string(kWrites - 1));
        }
        // With the limit lifted, this one write also carries the held ones to the file.
        store.setInt("after", 2);
        EXPECT_FALSE(store.hasUnsavedWrites());
    }
    // Hundreds of writes were refused, but the listener is called once.
    EXPECT_EQ(told, 1);
    KeyValueStore reopened(path);
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(reopened.getString("key" + std::to_string(i)), value + std::to_string(i)) << i;
    }
    EXPECT_EQ(reopened.getInt("after"), 2);
}

TEST_F(KeyValueStoreTest, AReadableSaveThatCannotBeWrittenAtStartIsStillRead) {
    {
        KeyValueStore store(path);
        store.setInt("coins", 42);
        store.setString("name", "Glint");
    }
    // Needed by what follows: with the data still in a log, reading the main file alone would not
    // show it.
    ASSERT_FALSE(fs::exists(path + "-wal")) << "closing checkpoints the log into the file";
    int told = 0;
    {
        // Not a byte can be written: the log index cannot even be made.
        FileSizeLimit full(0);
        ErrorCapture log;
        // Locals are destroyed in reverse order, so this store closes while the limit is still in
        // force, and the held 43 cannot reach the file at that point either.
        KeyValueStore store(path);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_TRUE(log.contains(path));
        // Not persistent does not mean empty: the file could be read, so its values are served
        // even though nothing can be added to it.
        EXPECT_EQ(store.getInt("coins"), 42);
        EXPECT_EQ(store.getString("name"), "Glint");
        store.setUnsavedListener([&] { ++told; });
        store.setInt("coins", 43);
        EXPECT_EQ(store.getInt("coins"), 43);
        EXPECT_TRUE(store.hasUnsavedWrites());
    }
    EXPECT_EQ(told, 1);
    KeyValueStore reopened(path);
    EXPECT_TRUE(reopened.isPersistent());
    EXPECT_EQ(reopened.getInt("coins"), 42) << "the file was never touched";
}

TEST_F(KeyValueStoreTest, UnusableLocationFallsBackToMemory) {
    // A plain file where a folder is needed blocks the path for any user. Taking away permissions
    // would not stop a test that runs as root.
    writeFile(dir + "/not-a-folder", "plain file");
    std::string blocked = dir + "/not-a-folder/prefs.db";
    ErrorCapture log;
    KeyValueStore store(blocked);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(log.contains(blocked));
    store.setString("name", "still works");
    EXPECT_EQ(store.getString("name"), "still works");
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("name"));
}

// Files that are not a saved game, and the original bytes each must be set aside with.
struct DamagedFile {
    const char* name;
    std::string (*make)(const std::string& path);
};

std::string makeGarbage(const std::string& path) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) {
        // A fixed formula gives the same bytes on every run. They begin 7, 138, 18 (2 * 131 + 7 =
        // 269, less 251), which is not how an SQLite file begins.
        bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
    }
    writeFile(path, bytes);
    return bytes;
}

// Found by fuzzing: a file that passes SQLite's quick check, but whose rows are out of key order,
// so an upsert adds a second "coins" and reads keep finding the old one.
std::string makeRowsOutOfKeyOrder(const std::string& path) {
    const std::string bytes =
        readFile(std::string(GLINTMOOR_SOURCE_CONTENT_DIR) +
                 "/../fuzz/corpus/fuzz_store/regression-rows-out-of-key-order");
    writeFile(path, bytes);
    return bytes;
}

std::string makeForeignSchema(const std::string& path) {
    // A perfectly sound database, but with a table that is not the store's, so a check for
    // corruption alone would accept it.
    runSql(path,
           "CREATE TABLE scores (id INTEGER PRIMARY KEY, points INTEGER);"
           "INSERT INTO scores VALUES (1, 100);");
    return readFile(path);
}

std::string makeLooseTable(const std::string& path) {
    // The table has the right name and columns but is neither strict nor WITHOUT ROWID. It also
    // holds coins, so the test would notice if the store read it anyway.
    runSql(path,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
           "INSERT INTO prefs VALUES ('coins', 5);");
    return readFile(path);
}

std::string makeDamagedPage(const std::string& path) {
    {
        // The store has to close before the bytes are read, since rows still in the log would be
        // missing from the main file.
        KeyValueStore store(path);
        for (int i = 0; i < 400; ++i) {
            store.setString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    std::string bytes = readFile(path);
    // Pages are counted from 1 and hold 4096 bytes, so page 2 runs from byte 4096 to 8191. The
    // check makes sure that there are pages beyond it: 400 values of 100 bytes come to about 40
    // KB.
    EXPECT_GT(bytes.size(), 3 * 4096u);
    // Page 2 is the table's root once it has split.
    for (std::size_t i = 4096; i < 2 * 4096; ++i) {
        bytes[i] = static_cast<char>(0xA5);
    }
    writeFile(path, bytes);
    return bytes;
}

// Damage far from the pages that opening reads anyway (the schema, the table's root): only a
// full check of the file finds it, and without one the keys on those pages vanish unannounced.
std::string makeDamagedLastPages(const std::string& path) {
    constexpr std::size_t kPage = 4096;
    {
        KeyValueStore store(path);
        for (int i = 0; i < 1000; ++i) {
            store.setString("key" + std::to_string(i), std::string(100, 'v'));
        }
        // A known value in the damaged file, so that a test can tell whether any of it was read.
        store.setInt("coins", 77);
    }
    std::string bytes = readFile(path);
    // 1000 values of 100 bytes come to about 100 KB, above the 80 KB of twenty pages, which puts
    // the last two far from the start.
    EXPECT_GT(bytes.size(), 20 * kPage) << "the store should span many pages";
    // The cells of the last two pages, their headers left whole: SQLite still opens and reads the
    // file, the check lists what is wrong, and some thirty keys read as absent.
    for (std::size_t page = bytes.size() / kPage - 2; page < bytes.size() / kPage; ++page) {
        // Overwrites bytes 1500 to 2999 of the page. In a file of 30 pages the outer loop takes
        // indexes 28 and 29, counted from zero.
        for (std::size_t i = page * kPage + 1500; i < page * kPage + 3000; ++i) {
            bytes[i] = static_cast<char>(0xA5);
        }
    }
    writeFile(path, bytes);
    return bytes;
}

// Runs the fixture's tests once for every DamagedFile in the list below.
class KeyValueStoreRecoveryTest : public KeyValueStoreTest,
                                  public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(KeyValueStoreRecoveryTest, SetsFileAsideAndStartsFromDefaults) {
    // The damaged file must be in place before the store opens, as it is at opening that the store
    // judges it.
    std::string original = GetParam().make(path);
    {
        ErrorCapture log;
        KeyValueStore store(path);
        EXPECT_TRUE(log.contains(path)) << "no error naming the file";
        EXPECT_TRUE(store.isPersistent());
        // Several of the damaged files do contain a coins row, 5 in LooseTable and 77 in
        // DamagedLastPages, so this shows that nothing is salvaged from them.
        EXPECT_FALSE(store.hasKey("coins"));
        EXPECT_EQ(store.getInt("coins", 3), 3);
        store.setInt("coins", 8);
    }
    // The file has to be moved, not copied after a repair: its bytes are the same as before the
    // store saw it.
    EXPECT_EQ(readFile(path + ".damaged-1/prefs.db"), original);
    ErrorCapture log;
    KeyValueStore reopened(path);
    // A silent second opening shows that the replacement is sound and that the recovery is not
    // repeated.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(reopened.getInt("coins"), 8);
}

// GoogleTest builds test names from this, so the names in the list have to be unique and made of
// letters, digits and underscores.
std::string damagedFileName(const ::testing::TestParamInfo<DamagedFile>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreRecoveryTest,
                         ::testing::Values(DamagedFile{"Garbage", makeGarbage},
                                           DamagedFile{"ForeignSchema", makeForeignSchema},
                                           DamagedFile{"LooseTable", makeLooseTable},
                                           DamagedFile{"DamagedPage", makeDamagedPage},
                                           DamagedFile{"DamagedLastPages", makeDamagedLastPages},
                                           DamagedFile{"RowsOutOfKeyOrder", makeRowsOutOfKeyOrder}),
                         damagedFileName);

TEST_F(KeyValueStoreTest, DamagedFilesNeverOverwriteEarlierOnesAndTakeTheirSidecars) {
    writeFile(path, "first garbage, long enough to not be an empty database file......");
    writeFile(path + "-wal", "stale wal");
    writeFile(path + "-shm", "stale shm");
    { KeyValueStore store(path); }
    // The log may hold rows that the main file lacks, so it has to travel with that file. Left
    // behind, it would also lie next to the new database under the name of its log.
    EXPECT_EQ(readFile(path + ".damaged-1/prefs.db-wal"), "stale wal");
    // The shared-memory index is rebuilt while reading, so only its move is certain.
    EXPECT_TRUE(fs::exists(path + ".damaged-1/prefs.db-shm"));

    // A second damaged file at the same path must get a folder with the next number, leaving
    // damaged-1 as it was.
    writeFile(path, "second garbage, also long enough to not be an empty database.....");
    {
        KeyValueStore store(path);
        store.setInt("fresh", 1);
    }
    // The first words tell the two files apart and show that neither replaced the other.
    EXPECT_EQ(readFile(path + ".damaged-1/prefs.db").substr(0, 5), "first");
    EXPECT_EQ(readFile(path + ".damaged-2/prefs.db").substr(0, 6), "second");
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("fresh"), 1);
}

// When the damaged file cannot be moved, nothing may overwrite it: the run goes on in memory,
// says so, and the next start that can move it aside finds every byte of it.
TEST_F(KeyValueStoreTest, ADamagedFileThatCannotBeMovedAsideIsLeftUntouched) {
    // This file holds coins = 77 and most of its rows can still be read, so using it by mistake
    // would show below.
    const std::string original = makeDamagedLastPages(path);
    // A plain file under the staging folder's name stops the set-aside at its first step.
    writeFile(KeyValueStore::stagingFolder(path), "in the way");
    {
        ErrorCapture log;
        KeyValueStore store(path);
        EXPECT_TRUE(log.contains("cannot be moved aside"));
        EXPECT_FALSE(store.isPersistent());
        EXPECT_FALSE(store.hasKey("coins")) << "a damaged file is never read as the save";
        int told = 0;
        store.setUnsavedListener([&] { ++told; });
        store.setInt("coins", 5);
        EXPECT_EQ(store.getInt("coins"), 5);
        EXPECT_TRUE(store.hasUnsavedWrites());
        EXPECT_EQ(told, 1) << "the player is told progress is not being kept";
    }
    // Read after the store has closed, so closing must not have written the held value into the
    // file either.
    EXPECT_EQ(readFile(path), original);
    // A set-aside that stops at its first step leaves no half-made folder behind.
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));

    // With the obstacle gone, the next opening moves the file aside and starts afresh, as on an
    // ordinary recovery.
    fs::remove(KeyValueStore::stagingFolder(path));
    KeyValueStore store(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(readFile(path + ".damaged-1/prefs.db"), original);
}

// A kill can stop setting a damaged store aside after any of its steps; the next start finishes
// the move, and the aside folder holds every file of the set, rows of the WAL included.
TEST_F(KeyValueStoreTest, ASetAsideInterruptedAtAnyStepKeepsTheWholeSetTogether) {
    const std::string staging = KeyValueStore::stagingFolder(path);
    // Each entry is the set of files already moved when the kill came: the log first, then its
    // index, and the main file, whose suffix is empty, last. The first entry stands for a kill
    // right after the staging folder was made.
    const std::vector<std::vector<std::string>> movedBeforeTheKill = {
        {}, {"-wal"}, {"-wal", "-shm"}, {"-wal", "-shm", ""}};
    for (const auto& moved : movedBeforeTheKill) {
        SCOPED_TRACE(std::to_string(moved.size()) + " files moved");
        std::error_code ec;
        // Starting each round from an empty folder frees the name damaged-1 again, so the same
        // paths can be checked every time.
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        writeFile(path, "damaged main file, long enough to not be an empty database......");
        writeFile(path + "-wal", "rows only in the wal");
        writeFile(path + "-shm", "index");
        fs::create_directory(staging);
        for (const std::string& suffix : moved) {
            fs::rename(path + suffix, staging + "/prefs.db" + suffix);
        }

        KeyValueStore store(path);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.hasKey("anything"));
        // Staging is a passing state. If it stayed, the next start would take it for another
        // interrupted move.
        EXPECT_FALSE(fs::exists(staging));
        EXPECT_EQ(readFile(path + ".damaged-1/prefs.db").substr(0, 7), "damaged");
        EXPECT_EQ(readFile(path + ".damaged-1/prefs.db-wal"), "rows only in the wal");
        // A second folder would mean that the files moved before the kill and those moved after it
        // had been split up.
        EXPECT_FALSE(fs::exists(path + ".damaged-2"));
        store.setInt("fresh", 1);
        EXPECT_EQ(store.getInt("fresh"), 1);
    }
}

// What another program (or a kill) would find in the file now, through a connection of its own.
std::string onDisk(const std::string& path, const std::string& key) {
    // Gives the value as text, "<absent>" when there is no such row, or "<no file>" when the file
    // is missing or cannot be opened. The key is pasted into the statement, so it must not contain
    // a quote. The connection is separate from the store's, so it sees committed rows and nothing
    // the store is holding.
    sqlite3* db = nullptr;
    std::string value = "<no file>";
    if (fs::exists(path) &&
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        value = querySingle(
            db, "SELECT coalesce((SELECT value FROM prefs WHERE key = '" + key + "'), '<absent>')");
    }
    sqlite3_close(db);
    return value;
}

// A listener that records "key saved" and "key deferred".
class Heard {
public:
    // The listener keeps a pointer to this object and is not removed here, so the object must stay
    // where it is and outlive the writes it is meant to record.
    explicit Heard(KeyValueStore& store) {
        store.addWriteListener([this](const std::string& key, WriteState state) {
            lines.push_back(key + (state == WriteState::Saved ? " saved" : " deferred"));
        });
    }
    // Empties the list as it returns it, so the next check sees just what was heard since.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

// A file that cannot be opened at start is tried again on the timer, and once it opens every
// write held meanwhile is written, with the run still going (a kill then loses nothing).
TEST_F(KeyValueStoreTest, AFileThatCannotBeOpenedAtStartGetsEverythingHeldOnceItOpens) {
    // `fault` sets up the trouble before the store opens, and `clear` ends it while the store is
    // still running.
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::function<void()> clear;
    };
    const std::string folder = dir + "/data";
    const std::string file = folder + "/prefs.db";
    // Held by a pointer so that one lambda can start the limit and another can end it.
    std::unique_ptr<FileSizeLimit> full;
    const std::vector<Case> cases = {
        {"a plain file where the folder goes", [&] { writeFile(folder, "in the way"); },
         [&] { fs::remove(folder); }},
        {"a disk with no room at start",
         [&] {
             fs::create_directories(folder);
             // The temporary store closes at the end of this statement, before the limit begins,
             // so "old" is already in the file.
             KeyValueStore(file).setInt("old", 1);
             full = std::make_unique<FileSizeLimit>(0);
         },
         [&] { full.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(folder, ec);
        c.fault();
        KeyValueStore store(file);
        Heard heard(store);
        EXPECT_FALSE(store.isPersistent());
        store.setInt("coins", 5);
        store.setString("name", "Glint");
        EXPECT_EQ(heard.take(), (std::vector<std::string>{"coins deferred", "name deferred"}));
        // A retry while the trouble lasts changes nothing, and it starts the wait anew: the half
        // interval below is too short, and two halves together are enough.
        store.tick(KeyValueStore::kRetrySeconds);
        EXPECT_FALSE(store.isPersistent());

        c.clear();
        store.tick(KeyValueStore::kRetrySeconds / 2);
        EXPECT_TRUE(heard.lines.empty()) << "the retry waits for its timer";
        store.tick(KeyValueStore::kRetrySeconds / 2);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.hasUnsavedWrites());
        // The held writes are told as saved in the order in which they were made.
        EXPECT_EQ(heard.take(), (std::vector<std::string>{"coins saved", "name saved"}));
        // Checked while the store is open, so the values were not put there by closing it.
        EXPECT_EQ(onDisk(file, "coins"), "5");
        EXPECT_EQ(onDisk(file, "name"), "Glint");
        store.setInt("later", 6);
        EXPECT_EQ(heard.take(), (std::vector<std::string>{"later saved"}));
        EXPECT_EQ(onDisk(file, "later"), "6");
    }
    // The file on disk now comes from the last case, the one that stored "old" before its limit
    // began.
    EXPECT_EQ(onDisk(file, "old"), "1") << "what the file held is kept";
}

// A write the disk refused lands on the timer once the fault clears, with no later write and
// no close to carry it; and no write ever waits for the lock on the caller's thread.
TEST_F(KeyValueStoreTest, HeldWritesLandOnTheTimerAndALockNeverMakesAWriteWait) {
    // SQLite waits for a lock by sleeping through its file system layer: count the sleeps.
    static int sleeps = 0;
    // A copy of the default file system layer with the sleep replaced. It is static because SQLite
    // keeps the pointer for as long as it is registered, and the counter is static because a plain
    // function pointer cannot capture.
    static sqlite3_vfs counting = *sqlite3_vfs_find(nullptr);
    counting.zName = "glintmoor-counting-sleeps";
    // Claims to have slept the whole time without doing so, so a wait would be counted but would
    // not slow the test.
    counting.xSleep = [](sqlite3_vfs*, int microseconds) {
        ++sleeps;
        return microseconds;
    };
    // The 1 makes this the default layer. It has to be in place before the store opens its
    // connection.
    ASSERT_EQ(sqlite3_vfs_register(&counting, 1), SQLITE_OK);
    {
        KeyValueStore store(path);
        Heard heard(store);
        store.setInt("coins", 1);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Opening the files may sleep for reasons of its own, so counting starts once the lock is
        // held.
        sleeps = 0;
        store.setInt("coins", 2);
        // The group takes another road to a commit, and tick() a third; neither may wait for the
        // lock.
        store.beginGroup();
        store.setInt("gems", 3);
        store.endGroup();
        store.tick(KeyValueStore::kRetrySeconds);
        EXPECT_EQ(sleeps, 0) << "a write waited for the lock";
        // The tick under the lock adds no lines: a key that was told as deferred is not told again
        // by a retry that fails.
        EXPECT_EQ(heard.take(),
                  (std::vector<std::string>{"coins saved", "coins deferred", "gems deferred"}));
        EXPECT_EQ(store.getInt("coins"), 2);

        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // The lock is free, but nothing has retried yet, so the file still has the old value.
        EXPECT_EQ(onDisk(path, "coins"), "1");
        store.tick(KeyValueStore::kRetrySeconds);
        EXPECT_EQ(onDisk(path, "coins"), "2");
        EXPECT_EQ(onDisk(path, "gems"), "3");
        EXPECT_EQ(heard.take(), (std::vector<std::string>{"coins saved", "gems saved"}));
        EXPECT_FALSE(store.hasUnsavedWrites());
    }
    // The braces above have closed the store by now; a connection must not outlive the layer it
    // runs on.
    sqlite3_vfs_unregister(&counting);
}

// The writes of a group (the engine's frame) are one transaction: one commit, one sync, and
// each key is told Saved once, when a reader elsewhere already finds it.
TEST_F(KeyValueStoreTest, AGroupCommitsOnceAndTellsSavedOnlyWhatIsOnDisk) {
    KeyValueStore store(path);
    // Makes the log exist before its size is first taken, and keeps the cost of starting it out of
    // the measurement.
    store.setInt("warm", 0);
    std::vector<std::string> heard;
    store.addWriteListener([&](const std::string& key, WriteState state) {
        EXPECT_EQ(state, WriteState::Saved);
        // Looked up through another connection from inside the listener, so Saved has to be told
        // after the commit, not before it.
        EXPECT_EQ(onDisk(path, key), std::to_string(store.getInt(key))) << key;
        heard.push_back(key);
    });
    // Makes six writes to five keys and returns how many bytes the log grew. The values differ
    // between the two runs (10 to 14, then 20 to 24), so each run really changes the rows.
    auto walGrowth = [&](bool grouped) {
        const auto before = fs::file_size(path + "-wal");
        if (grouped) {
            store.beginGroup();
        }
        for (int i = 0; i < 5; ++i) {
            store.setInt("key" + std::to_string(i), i + (grouped ? 10 : 20));
            EXPECT_EQ(store.getInt("key" + std::to_string(i)), i + (grouped ? 10 : 20));
        }
        store.setInt("key0", 7);
        if (grouped) {
            EXPECT_TRUE(heard.empty()) << "nothing is on disk before the group ends";
            store.endGroup();
        }
        return fs::file_size(path + "-wal") - before;
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The log stores a changed page as one frame: a header of 24 bytes and then the page. With
    // pages of 4096 bytes a frame is 4120.
    const auto frame = std::stoul(querySingle(db, "PRAGMA page_size")) + 24;
    // The store keeps the database open, so this is not the last connection and closing it does
    // not fold the log away.
    sqlite3_close(db);

    EXPECT_EQ(walGrowth(true), frame) << "one page written once";
    // key0 was written twice in the group, as 10 and then 7, but is told once, in the place of its
    // first write.
    EXPECT_EQ(heard, (std::vector<std::string>{"key0", "key1", "key2", "key3", "key4"}));
    heard.clear();
    // Six commits of one page each: with a page of 4096 bytes that is 6 * 4120 = 24720 bytes,
    // against 4120 for the group.
    EXPECT_EQ(walGrowth(false), 6 * frame) << "each write is its own commit outside a group";
    EXPECT_EQ(heard.size(), 6u);
}

// The shared store joins the frame of the engine it is used in, however it came to be open:
// before the engine existed, or first during a frame. A frame's writes are Saved together at
// its end; between frames a write is saved at once.
TEST_F(KeyValueStoreTest, TheSharedStoreCommitsAFramesWritesAsTheFrameEnds) {
    const char* original = std::getenv("GLINTMOOR_DATA_DIR");
    const std::string restore = original != nullptr ? original : "";
    setenv("GLINTMOOR_DATA_DIR", dir.c_str(), 1);
    for (bool openedBeforeTheEngine : {true, false}) {
        SCOPED_TRACE(openedBeforeTheEngine ? "opened before the engine" : "opened in a frame");
        // Closes the store of the previous pass, so that each pass really opens it at the moment
        // it is meant to test.
        KeyValueStore::resetShared();
        if (openedBeforeTheEngine) {
            KeyValueStore::shared().setInt("warm", 1);
        }
        Engine engine;
        std::vector<std::string> heard;
        std::size_t listener = 0;
        engine.addHook({Engine::Hook::Update, 1000, "Writer"}, [&](float) {
            KeyValueStore& store = KeyValueStore::shared();
            // In the second pass this call is what opens the store, in the middle of a frame, so
            // the listener cannot be added any earlier.
            if (listener == 0) {
                listener = store.addWriteListener(
                    [&](const std::string& key, WriteState) { heard.push_back(key); });
            }
            store.setInt("a", static_cast<int>(engine.frameCount()));
            store.setInt("b", static_cast<int>(engine.frameCount()));
            EXPECT_TRUE(heard.empty()) << "held until the frame ends";
        });
        // Runs later in the same frame than the writer, to show that the writes are still held
        // when rendering begins.
        engine.addHook({Engine::Hook::Render, 1000, "Reader"},
                       [&](float) { EXPECT_TRUE(heard.empty()); });
        engine.tick(1.0f / 60.0f);
        EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
        // The frame just run was the engine's first, so both keys hold a frame count of 1.
        EXPECT_EQ(onDisk(path, "b"), "1");

        heard.clear();
        // No frame is running here, so the write commits and is told before setInt returns.
        KeyValueStore::shared().setInt("between", 3);
        EXPECT_EQ(heard, (std::vector<std::string>{"between"}));
        // The listener refers to `heard`, which ends with this pass, while the shared store lives
        // on until it is reset.
        KeyValueStore::shared().removeWriteListener(listener);
    }
    KeyValueStore::resetShared();
    setenv("GLINTMOOR_DATA_DIR", restore.c_str(), 1);
}

// Where the platform makes a commit durable later (a browser's storage), Saved waits for it.
TEST_F(KeyValueStoreTest, SavedWaitsForTheDurabilityHook) {
    std::vector<std::function<void(bool)>> flushes;
    // The hook goes to the constructor and belongs to this store alone. The pointer lets the test
    // destroy the store while one of its flushes is still waiting.
    auto store = std::make_unique<KeyValueStore>(
        path, [&](std::function<void(bool)> done) { flushes.push_back(std::move(done)); });
    Heard heard(*store);
    store->setInt("coins", 1);
    store->setInt("gems", 2);
    EXPECT_TRUE(heard.lines.empty());
    ASSERT_EQ(flushes.size(), 2u);
    // Answered out of order on purpose: each key waits for its own flush, so gems is told as saved
    // while coins is still pending.
    flushes[1](true);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"gems saved"}));
    flushes[0](true);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"coins saved"}));
    store->setInt("late", 3);
    store.reset();
    flushes.back()(true);  // after the store is gone: ignored
}

// The data folder deleted (or the file replaced) while the game runs is noticed on the timer:
// the folder and the file are made again and hold everything the game had.
TEST_F(KeyValueStoreTest, ADeletedOrReplacedFileIsMadeAgainWithEverythingTheGameHolds) {
    const std::string folder = dir + "/data";
    const std::string file = folder + "/prefs.db";
    struct Case {
        const char* name;
        std::function<void()> fault;
    };
    const std::vector<Case> cases = {
        {"folder deleted", [&] { fs::remove_all(folder); }},
        {"folder deleted and made again",
         [&] {
             fs::remove_all(folder);
             fs::create_directories(folder);
         }},
        {"file replaced by another save",
         [&] {
             const std::string other = dir + "/other.db";
             KeyValueStore(other).setInt("stranger", 9);
             // Renaming puts a different file under the same name while the store still has the
             // old one open. Its open connection would go on working, so the change has to be
             // noticed by looking at the path.
             fs::rename(other, file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The store of the previous case has closed by now, so this gives the next one an empty
        // place to start from.
        fs::remove_all(folder, ec);
        KeyValueStore store(file);
        store.setInt("coins", 5);
        store.setString("name", "Glint");
        store.deleteKey("gone");
        store.setFloat("volume", 0.5f);
        c.fault();
        ErrorCapture log;
        // No write follows the fault, so it is the timer alone that discovers it and puts the
        // values back.
        store.tick(KeyValueStore::kRetrySeconds);
        EXPECT_TRUE(log.contains("deleted or replaced"));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.hasUnsavedWrites());
        // None of these was written since the file was lost; they come from what the store keeps
        // in memory.
        EXPECT_EQ(onDisk(file, "coins"), "5");
        EXPECT_EQ(onDisk(file, "name"), "Glint");
        EXPECT_EQ(onDisk(file, "volume"), "0.5");
        EXPECT_EQ(onDisk(file, "stranger"), "<absent>") << "the file says what the game shows";
        store.setInt("after", 1);
        EXPECT_EQ(onDisk(file, "after"), "1");
    }

    // The folder cannot be made again: the player is told, and the values wait in memory.
    KeyValueStore store(file);
    int told = 0;
    // The store opened the file left by the last case, so it starts out with coins = 5 and name =
    // Glint.
    store.setUnsavedListener([&] { ++told; });
    fs::remove_all(folder);
    writeFile(folder, "in the way");
    // Here a write meets the missing folder before the timer does, and the unsaved listener hears
    // of it at once.
    store.setInt("coins", 6);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.getString("name"), "Glint");
    EXPECT_EQ(store.getInt("coins"), 6);
    fs::remove(folder);
    store.tick(KeyValueStore::kRetrySeconds);
    // The held 6 and the older name both arrive: a file made anew needs every value, not just the
    // changes held since.
    EXPECT_EQ(onDisk(file, "coins"), "6");
    EXPECT_EQ(onDisk(file, "name"), "Glint");
}

// SQLite follows a link wherever it points; the saved game is never read or written through
// one, whichever file of the set the link stands in for.
TEST_F(KeyValueStoreTest, ASymbolicLinkInTheSetIsRefusedAndItsTargetUntouched) {
    const std::string elsewhere = dir + "/elsewhere.db";
    { KeyValueStore(elsewhere).setInt("theirs", 1); }
    // The target's bytes before any link exists, to compare with after each round.
    const std::string before = readFile(elsewhere);
    for (const char* suffix : {"", "-wal", "-journal"}) {
        SCOPED_TRACE(std::string("prefs.db") + suffix);
        std::error_code ec;
        for (const char* s : {"", "-wal", "-shm", "-journal"}) {
            // Removing a link removes the link itself and leaves its target alone.
            fs::remove(path + s, ec);
        }
        // For "-wal" and "-journal" the target does not exist, so the link dangles. A check that
        // follows links would report no file there, so the link itself has to be looked at.
        fs::create_symlink(elsewhere + suffix, path + suffix);
        ErrorCapture log;
        {
            KeyValueStore store(path);
            EXPECT_FALSE(store.isPersistent());
            EXPECT_TRUE(log.contains("symbolic link"));
            store.setInt("mine", 2);
            // The retry on the timer must refuse the link just as the opening did.
            store.tick(KeyValueStore::kRetrySeconds);
            EXPECT_FALSE(store.isPersistent());
        }
        EXPECT_EQ(readFile(elsewhere), before);
        // Nothing may be created through the dangling link either.
        EXPECT_FALSE(fs::exists(elsewhere + "-wal"));
    }
}

// Adds nothing to the fixture; the separate name lets a test filter pick these tests or leave them
// out.
class KeyValueStoreDurabilityTest : public KeyValueStoreTest {};

// The child is killed the moment it reports a setter returned, before it could close anything.
TEST_F(KeyValueStoreDurabilityTest, SetterValueSurvivesSigkillRightAfterItReturns) {
    // The rounds share one folder, so from the second round on the child opens a file whose last
    // user was killed with it open.
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each side closes the end of the pipe it does not use; for the parent this is
            // essential, as it waits on the pipe.
            close(fds[0]);
            KeyValueStore store(path);
            store.setInt("round", round * 1000 + 17);
            store.setString("name" + std::to_string(round), "player " + std::to_string(round));
            char byte = 'w';
            if (write(fds[1], &byte, 1) != 1) {
                // _exit ends the child without running exit handlers or flushing buffers copied
                // from the parent.
                _exit(1);
            }
            // The child stays alive with its store open, so no destructor gets to tidy up before
            // the kill. It must also not leave this branch, or it would go on running the parent's
            // tests.
            for (;;) {
                pause();
            }
        }
        // If the parent kept its writing end open, the read below would wait for ever on a child
        // that died early. With it closed, such a read returns 0.
        close(fds[1]);
        char byte = 0;
        ssize_t got = read(fds[0], &byte, 1);
        kill(child, SIGKILL);
        int status = 0;
        // The child is reaped before the assertions, since a failing one leaves the test at once.
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_EQ(got, 1) << "the child died before its setters returned";
        // Proves that the child was ended by the kill and did not leave by itself, which would
        // have tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        KeyValueStore store(path);
        // The value differs from round to round, 17 and then 1017, 2017 and so on, so one left
        // from an earlier round cannot pass.
        EXPECT_EQ(store.getInt("round", -1), round * 1000 + 17);
        // The names of the earlier rounds are read again as well: a later kill must not cost what
        // an earlier one spared.
        for (int earlier = 0; earlier <= round; ++earlier) {
            EXPECT_EQ(store.getString("name" + std::to_string(earlier)),
                      "player " + std::to_string(earlier));
        }
    }
}

}  // namespace
}  // namespace glintmoor
