/*
 * Checks when KeyValueStore reports a write if a commit becomes lasting only later, through a
 * flush function. The fixture installs a static flush hook, before any store is opened, that
 * queues the callbacks instead of answering them. finishFlush() then answers the oldest one with
 * success or failure, and the tests look at the listeners, the getters and the unsaved flag before
 * and after that moment. The last test uses no hook and checks the typed listing of entries().
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

// A data folder that is a copy in memory of lasting storage, as in a browser: each flush is
// held until the test says how it went.
class KeyValueStoreFlushTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::setFlush(
            [this](std::function<void(bool)> done) { flushes.push_back(std::move(done)); });
    }
    // The hook captures this fixture, so it has to be cleared before the fixture goes: a later
    // flush would push into a vector that no longer exists.
    void TearDown() override { KeyValueStore::setFlush(nullptr); }

    // Answers flushes oldest first. The callback is moved out and its slot erased before it runs,
    // so it may start another flush and grow the vector without disturbing the one in progress.
    void finishFlush(bool lasting) {
        ASSERT_FALSE(flushes.empty());
        auto done = std::move(flushes.front());
        flushes.erase(flushes.begin());
        done(lasting);
    }

    TempDir dir;
    std::vector<std::function<void(bool)>> flushes;
};

std::string journalModeOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    // SQLite can hand back a handle even when opening fails, so the close stands outside the
    // success branch; closing a null handle does nothing.
    sqlite3_close(db);
    return mode;
}

TEST_F(KeyValueStoreFlushTest, AKeyIsReportedOnlyOnceItsFlushIsLasting) {
    const std::string path = dir.path() + "/prefs.db";
    std::vector<std::string> heard;
    {
        KeyValueStore store(path);
        store.addWriteListener([&heard](const std::string& key) { heard.push_back(key); });
        store.setInt("a", 1);
        store.setString("b", "x");
        EXPECT_TRUE(heard.empty()) << "nothing is lasting before its flush";
        EXPECT_EQ(store.getInt("a"), 1) << "the getters read the committed value at once";
        ASSERT_EQ(flushes.size(), 2u);
        finishFlush(true);
        EXPECT_EQ(heard, std::vector<std::string>{"a"});
        finishFlush(true);
        EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
        EXPECT_FALSE(store.hasUnsavedWrites());

        // One flush covers the whole deletion, yet its success reports both keys that were
        // removed.
        store.deleteAll();
        ASSERT_EQ(flushes.size(), 1u);
        finishFlush(true);
        EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a", "b"}));
        // The store closes at the brace with this flush still unanswered.
        store.setInt("c", 3);
    }
    // A flush that ends after its store has closed is ignored.
    finishFlush(true);
    EXPECT_EQ(heard.size(), 4u);
    // No shared memory for a WAL index in such a folder: a rollback journal, nothing beside it.
    EXPECT_EQ(journalModeOf(path), "delete");
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

TEST_F(KeyValueStoreFlushTest, AFailedFlushIsAnUnsavedWriteThatTheNextFlushReports) {
    KeyValueStore store(dir.path() + "/prefs.db");
    std::vector<std::string> heard;
    int notices = 0;
    store.addWriteListener([&heard](const std::string& key) { heard.push_back(key); });
    store.setUnsavedListener([&notices] { ++notices; });
    store.setInt("level", 4);
    finishFlush(false);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(store.hasUnsavedWrites());
    EXPECT_EQ(store.getInt("level"), 4) << "kept in memory";

    store.setInt("coins", 9);
    finishFlush(false);
    EXPECT_EQ(notices, 1) << "the player is told once";
    // The third flush succeeds and reports the two failed writes with it. The list holds writes,
    // not distinct keys, so level appears twice: once for 4 and once for 5.
    store.setInt("level", 5);
    finishFlush(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"level", "coins", "level"}));
    EXPECT_FALSE(store.hasUnsavedWrites());
}

TEST(KeyValueStoreEntriesTest, EntriesHoldEveryKeyTheGettersFindWithItsType) {
    TempDir dir;
    KeyValueStore store(dir.path() + "/prefs.db");
    store.setInt("i", 7);
    store.setFloat("f", 0.5f);
    store.setString("s", "text");
    store.setString("gone", "x");
    store.deleteKey("gone");
    store.setFloat("nan", std::nanf(""));
    auto entries = store.entries();
    // Left are i, f and s: gone was deleted, and a NaN has no entry, just as the getters find no
    // value for it.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(std::get<long long>(entries.at("i")), 7);
    // 0.5 is exact in both float and double, so the widened value can be compared with ==.
    EXPECT_EQ(std::get<double>(entries.at("f")), 0.5);
    EXPECT_EQ(std::get<std::string>(entries.at("s")), "text");
    store.deleteAll();
    EXPECT_TRUE(store.entries().empty());
}

}  // namespace
}  // namespace glintmoor
