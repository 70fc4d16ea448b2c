#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// However many runs append, the file and the one before it stay within twice the limit, and
// every line stays whole in one of them.
TEST(BoundedFileTest, ManyRunsKeepTheFileAndItsPredecessorBoundedAndLinesWhole) {
    TempDir tmp;
    const std::string path = tmp.path() + "/run.log";
    constexpr std::size_t kLimit = 100;
    const std::string line = "0123456789abcdefghij\n";  // 21 bytes
    for (int run = 0; run < 20; ++run) {
        BoundedFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, kLimit, error)) << error;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(file.append(line));
        }
    }
    const std::string current = fileText(path);
    const std::string previous = fileText(BoundedFile::previousPath(path));
    EXPECT_LE(current.size(), kLimit);
    EXPECT_LE(previous.size(), kLimit);
    EXPECT_FALSE(previous.empty());
    for (const std::string& text : {current, previous}) {
        EXPECT_EQ(text.size() % line.size(), 0u);
        EXPECT_EQ(text.find(line), 0u);
    }

    // A file left over past the limit (from a build that did not bound it) rotates on open.
    fs::resize_file(path, 5 * kLimit);
    BoundedFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, kLimit, error));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(fs::file_size(BoundedFile::previousPath(path)), 5 * kLimit);
}

TEST(BoundedFileTest, ASymbolicLinkAtItsNameIsRefusedAndItsTargetUntouched) {
    TempDir tmp;
    tmp.write("elsewhere.txt", "theirs");
    fs::create_symlink(tmp.path() + "/elsewhere.txt", tmp.path() + "/lnk.log");
    BoundedFile file;
    std::string error;
    EXPECT_FALSE(file.open(tmp.path() + "/lnk.log", 1000, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(file.append("mine\n"));
    EXPECT_EQ(fileText(tmp.path() + "/elsewhere.txt"), "theirs");
}

// A player (or a cleaner app) deleting the data folder under a running game loses the lines
// written before, not the ones after: the file and its folder come back at the next line.
TEST(BoundedFileTest, AFileDeletedWhileOpenStartsAgainAtItsName) {
    TempDir tmp;
    const std::string folder = tmp.path() + "/data";
    const std::string path = folder + "/run.log";
    fs::create_directories(folder);
    BoundedFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, 1000, error)) << error;
    ASSERT_TRUE(file.append("before\n"));

    fs::remove(path);
    ASSERT_TRUE(file.append("after the file\n"));
    EXPECT_EQ(fileText(path), "after the file\n");

    fs::remove_all(folder);
    ASSERT_TRUE(file.append("after the folder\n"));
    EXPECT_EQ(fileText(path), "after the folder\n");

    // Where the folder cannot come back (a plain file holds its name), lines are refused, not
    // written anywhere else, and the file returns once the way is clear.
    fs::remove_all(folder);
    tmp.write("data", "in the way");
    EXPECT_FALSE(file.append("lost\n"));
    fs::remove(folder);
    ASSERT_TRUE(file.append("back\n"));
    EXPECT_EQ(fileText(path), "back\n");
}

}  // namespace
}  // namespace glintmoor
