/*
 * Blocks writes to the saved game by holding a lock on its SQLite file through a second
 * connection, then checks what the player sees and what is kept. Values set meanwhile can still be
 * read, and a single notice appears and later leaves. Once the lock is released, the next write
 * leaves nothing unsaved.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/PrefManager.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

using SaveNoticeTest = LevelFixture;

int countNotices(Engine& engine) {
    int count = 0;
    // An object already being destroyed can still be visited, so it is left out of the count.
    engine.forEachObject(
        [&](GameObject& g) { count += g.name() == "SaveNotice" && !g.isDestroying(); });
    return count;
}

// Another program holds the saved game while the player earns coins: the coins are kept, and
// the player is told once, briefly, that progress is not being saved.
TEST_F(SaveNoticeTest, AWriteTheDiskRefusesShowsTheNoticeOnceAndKeepsTheValue) {
    PrefManager::setcoin(1);
    EXPECT_EQ(countNotices(engine), 0);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(KeyValueStore::shared().path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without a write of its own, and holds it until
    // the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    PrefManager::setcoin(2);
    PrefManager::setcoin(3);
    EXPECT_EQ(PrefManager::getcoin(), 3);
    EXPECT_EQ(countNotices(engine), 1);
    GameObject* notice = GameObject::find("SaveNotice/Panel/Message");
    ASSERT_NE(notice, nullptr);

    seconds(PrefManager::unsavedNoticeSeconds + 0.5f);
    EXPECT_EQ(countNotices(engine), 0) << "the notice goes by itself";
    PrefManager::setcoin(4);
    EXPECT_EQ(countNotices(engine), 0) << "told once";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    PrefManager::setcoin(5);
    EXPECT_FALSE(KeyValueStore::shared().hasUnsavedWrites());
    // Dropping the shared store makes the next read come from the file rather than from memory.
    KeyValueStore::resetShared();
    EXPECT_EQ(PrefManager::getcoin(), 5);
}

}  // namespace
}  // namespace glintmoor
