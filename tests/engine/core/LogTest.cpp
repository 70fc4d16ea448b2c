#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines written before the file and the listeners exist reach them, in order, once released;
// after that lines go straight through again.
TEST(LogTest, LinesBeforeTheSinksExistReachThemOnceReleased) {
    TempDir tmp;
    const std::string file = tmp.path() + "/run.log";
    Log::holdUntilReady();
    Log::error("early one");
    Log::warning("early two");
    std::vector<std::string> heard;
    std::size_t id =
        Log::addListener([&](Log::Level, std::string_view text) { heard.emplace_back(text); });
    ASSERT_TRUE(Log::setFile(file));
    EXPECT_TRUE(heard.empty()) << "held until released";
    Log::releaseHeld();
    Log::info("late");
    EXPECT_EQ(heard, (std::vector<std::string>{"early one", "early two", "late"}));
    Log::removeListener(id);
    Log::setFile("");
    EXPECT_EQ(readAll(file), "[error] early one\n[warning] early two\n[info] late\n");
}

}  // namespace
}  // namespace glintmoor
