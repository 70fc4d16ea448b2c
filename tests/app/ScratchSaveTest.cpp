/*
 * Runs the built program against a prepared save to check whose store a script's prefs end up in.
 * The fixture seeds the save and points the program's environment at it; each test writes a
 * script, runs the program on it, then reopens the store to read the balance left behind. The
 * store is the only state shared between the runs of one test, so their order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

// A player's own data folder (the default one, no GLINTMOOR_DATA_DIR) holding 100 coins, and
// someone else's script that sets the balance.
class ScratchSaveTest : public ::testing::Test {
protected:
    ScratchSaveTest() {
        fs::create_directories(own);
        fs::create_directories(temp);
        KeyValueStore store(own + "/prefs.db");
        store.setInt("coin", 100);
    }
    // The prefs text goes in as raw JSON, so a case can pass a string, a fraction or a huge number
    // unchanged. The temporary stream closes at the end of its statement, so the file is complete
    // before a run reads it.
    std::string script(const std::string& prefs) {
        const std::string file = dir.path() + "/script.json";
        std::ofstream(file) << R"({"options": {"prefs": )" << prefs << R"(}, "touches": []})";
        return file;
    }
    // runProgram sets GLINTMOOR_DATA_DIR to a folder of its own, so the entry here has to replace
    // it. TMPDIR points at a folder that starts empty, where leftovers would show.
    ProgramRun run(std::vector<std::string> args) {
        return runProgram(
            args,
            Start{true,
                  "",
                  {"GLINTMOOR_DATA_DIR=", "XDG_DATA_HOME=" + dir.path() + "/xdg", "TMPDIR=" + temp},
                  ""});
    }
    // Opens the store afresh after a run; -1 means the key is missing, not a zero balance.
    int ownCoins() {
        KeyValueStore store(own + "/prefs.db");
        return store.getInt("coin", -1);
    }

    // Declared first because the two paths below are built from it.
    TempDir dir;
    const std::string own = dir.path() + "/xdg/glintmoor";
    const std::string temp = dir.path() + "/tmp";
};

TEST_F(ScratchSaveTest, AScriptThatSetsKeysPlaysOnACopyUnlessADataFolderIsNamed) {
    const std::string file = script(R"({"coin": 7})");
    ProgramRun copied = run({"--headless", "--frames", "2", "--script", file});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_NE(copied.err.find("scratch copy of the saved game"), std::string::npos) << copied.err;
    bool sawCoin = false;
    for (const auto& line : eventsOf(copied, "saved")) {
        sawCoin = sawCoin || line["key"] == "coin";
    }
    EXPECT_TRUE(sawCoin) << "the run itself sees the script's balance\n" << copied.out;
    EXPECT_EQ(ownCoins(), 100);
    EXPECT_TRUE(fs::is_empty(temp)) << "the copy goes with the run";

    // Comes second because it changes the balance that the first run must leave at 100.
    ProgramRun named = run({"--headless", "--frames", "2", "--script", file, "--data-dir", own});
    ASSERT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.err.find("scratch"), std::string::npos) << named.err;
    EXPECT_EQ(ownCoins(), 7) << "a folder named on purpose takes the keys";
}

TEST_F(ScratchSaveTest, AScriptPrefThatDoesNotFitItsKeyIsRefusedNamingIt) {
    struct Case {
        const char* prefs;
        const char* message;
    };
    // 18446744073709551615 is 2^64 - 1, one that fits only an unsigned 64-bit integer.
    const std::vector<Case> cases = {
        {R"({"coin": "abc"})", "coin=abc: coin holds a whole number"},
        {R"({"coin": 18446744073709551615})", "coin=18446744073709551615: coin holds"},
        {R"({"coin": 1.5})", "coin=1.5: coin holds a whole number"},
        {R"({"current_level": -1})", "current_level=-1: current_level holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        const std::string file = script(c.prefs);
        ProgramRun refused = run({"--headless", "--frames", "2", "--script", file});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.err.find(file + ": options: prefs: " + c.message), std::string::npos)
            << refused.err;
        EXPECT_EQ(ownCoins(), 100);
    }
}

}  // namespace
}  // namespace glintmoor
