#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

bool anyLogMentions(const ProgramRun& run, const std::string& text) {
    for (const auto& line : eventsOf(run, "log")) {
        if (line.value("message", "").find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The data folder's settings are read before the log file and the driver's output exist; what
// they report still reaches both.
TEST(LogFileTest, AReportFromBeforeTheLogIsSetUpReachesTheOutputAndTheFile) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    dir.write("data/settings.json", "{\"headless.fps\": ");
    Start start;
    start.dataDir = data;
    ProgramRun run = runProgram({"--headless", "--frames", "2"}, start);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(anyLogMentions(run, "ignoring the file")) << run.out;
    EXPECT_NE(readFile(data + "/glintmoor.log").find("ignoring the file"), std::string::npos);
}

// A log.file that is a link out of the data folder, or names a linked folder, is refused with a
// clear line and the log goes to glintmoor.log; the link's target is never written.
TEST(LogFileTest, ALogFileLinkedOutOfTheDataFolderIsNeverWrittenThrough) {
    namespace fs = std::filesystem;
    for (const char* name : {"lnk.log", "linked/x.log"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string data = dir.path() + "/data";
        dir.write("outside/x.log", "theirs\n");
        dir.write("data/settings.json", std::string("{\"log.file\": \"") + name + "\"}");
        fs::create_symlink(dir.path() + "/outside/x.log", data + "/lnk.log");
        fs::create_directory_symlink(dir.path() + "/outside", data + "/linked");
        Start start;
        start.dataDir = data;
        // The home screen logs a line of its own once the file is open.
        ProgramRun run = runProgram({"--headless", "--scene", "Compose", "--frames", "2"}, start);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(readFile(dir.path() + "/outside/x.log"), "theirs\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/outside"),
                                fs::directory_iterator{}),
                  1)
            << "nothing is created through the linked folder";
        EXPECT_NE(readFile(data + "/glintmoor.log").find("versionName"), std::string::npos);
        EXPECT_TRUE(anyLogMentions(run, "leads out of the data directory")) << run.out;
        EXPECT_NE(readFile(data + "/glintmoor.log").find("leads out of the data directory"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace glintmoor
