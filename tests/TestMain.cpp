#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {

// A test that runs the program in this process (the headless driver, the window) leaves the
// settings its run set for itself ("net.offline" for a recorded run), as a process would until
// it ends: each test ends as that process would.
class RunSettingsEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        glintmoor::Settings::instance().reload();
    }
};

}  // namespace

// Every test binary run gets a data directory of its own, so no test ever touches a player's
// saved game, and tests stay quiet unless a log line is asked for.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string base = (std::filesystem::temp_directory_path() / "glintmoor-tests-XXXXXX").string();
    if (mkdtemp(base.data()) == nullptr) {
        return 2;
    }
    setenv("GLINTMOOR_DATA_DIR", base.c_str(), 1);
    if (std::getenv("GLINTMOOR_TEST_LOG") == nullptr) {
        glintmoor::Log::setEchoToStderr(false);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunSettingsEnd);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return result;
}
