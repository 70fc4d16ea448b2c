#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

// A `saved` line is a promise that the key is on disk. With the file locked by another program
// for the whole run nothing can be: every write is told `saveDeferred`, none `saved`.
TEST(SavedLineTest, SavedMeansOnDiskAndAHeldWriteSaysSo) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string file = data + "/prefs.db";
    std::filesystem::create_directories(data);
    KeyValueStore(file).setInt("existing", 1);
    const std::vector<std::string> args{"--headless", "--frames", "90"};
    Start start;
    start.dataDir = data;

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ProgramRun locked = runProgram(args, start);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(locked.exitCode, 0) << locked.out << locked.err;
    EXPECT_TRUE(eventsOf(locked, "saved").empty()) << locked.out;
    std::vector<std::string> deferred;
    for (const auto& line : eventsOf(locked, "saveDeferred")) {
        deferred.push_back(line["key"]);
    }
    EXPECT_NE(std::find(deferred.begin(), deferred.end(), "UserInstallTime"), deferred.end())
        << locked.out;

    ProgramRun free = runProgram(args, start);
    ASSERT_EQ(free.exitCode, 0) << free.out << free.err;
    EXPECT_TRUE(eventsOf(free, "saveDeferred").empty()) << free.out;
    std::vector<std::string> saved;
    for (const auto& line : eventsOf(free, "saved")) {
        saved.push_back(line["key"]);
    }
    EXPECT_NE(std::find(saved.begin(), saved.end(), "UserInstallTime"), saved.end()) << free.out;
    EXPECT_TRUE(KeyValueStore(file).hasKey("UserInstallTime"));
}

}  // namespace
}  // namespace glintmoor
