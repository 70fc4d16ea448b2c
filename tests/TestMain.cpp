#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

// Every test binary run gets a data directory of its own, so no test ever touches a player's
// saved game, and tests stay quiet unless a log line is asked for. What a test's run sets in the
// settings goes with its engine (Settings::instance() is the engine's copy while one runs).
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
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return result;
}
