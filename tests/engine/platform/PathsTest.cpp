/*
 * Steers the environment variables and the stored executable path, then compares the folder Paths
 * answers with the one expected. The directory lookups are checked in order of preference: the
 * program's own variable first, then the shared fallbacks. Folders and links are made for real
 * under a TempDir, because creating folders and following links are part of what is checked. An
 * override lasts as long as its EnvOverride object, so the scope it stands in decides which calls
 * see it. The containment tests at the end take a name through inDataDir() and expect a full path,
 * or nullopt when it would leave the data folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/GraphicsDriver.h"
#include "engine/platform/Paths.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

TEST(PathsTest, DataDirFallsBackFromOwnVariableToXdgToHome) {
    TempDir tmp;
    // A relative folder would land in the current one; keep that inside the test's own.
    const std::filesystem::path previousCwd = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    struct Case {
        std::optional<std::string> own;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const std::string t = tmp.path();
    // The first usable variable wins, and an empty string counts as not set. The program's own
    // variable is used as it stands, while the XDG folder gets "/glintmoor" added and HOME gets
    // "/.local/share/glintmoor".
    const std::vector<Case> cases = {
        {t + "/own", t + "/xdg", t + "/home", t + "/own"},
        {std::nullopt, t + "/xdg", t + "/home", t + "/xdg/glintmoor"},
        {"", t + "/xdg", t + "/home", t + "/xdg/glintmoor"},
        {std::nullopt, std::nullopt, t + "/home", t + "/home/.local/share/glintmoor"},
        {std::nullopt, "", t + "/home", t + "/home/.local/share/glintmoor"},
        // A relative XDG folder is not a valid one.
        {std::nullopt, "relative/xdg", t + "/home", t + "/home/.local/share/glintmoor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // nullopt takes the variable out of the environment and "" leaves it there with no text;
        // the table needs both.
        EnvOverride own("GLINTMOOR_DATA_DIR", c.own);
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Paths::dataDir(), c.expected);
        // Nothing in the test makes these folders, so dataDir() has to create the one it returns.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
    // With the current folder moved to the test's own, "relative/xdg" would have been made here
    // had it been accepted.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/relative/xdg"));
    // The current folder belongs to the whole process; left as it is, later tests would start in
    // this one's.
    std::filesystem::current_path(previousCwd);
}

TEST(PathsTest, CacheDirFollowsXdgElseHomeAndTheShaderCacheLivesThere) {
    TempDir tmp;
    const std::string t = tmp.path();
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {t + "/xdg", t + "/xdg/glintmoor"},
        {std::nullopt, t + "/home/.cache/glintmoor"},
        {"relative/xdg", t + "/home/.cache/glintmoor"},
    };
    // HOME holds for the whole loop: it is the fallback when the XDG folder is absent or relative.
    EnvOverride home("HOME", t + "/home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvOverride xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(Paths::cacheDir(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        // useOwnShaderCache() keeps a value it finds, so the variable must be absent in each pass,
        // or the path of the case before would stand.
        EnvOverride mesa("MESA_SHADER_CACHE_DIR", std::nullopt);
        GraphicsDriver::useOwnShaderCache();
        EXPECT_STREQ(std::getenv("MESA_SHADER_CACHE_DIR"), (c.expected + "/shaders").c_str());
    }
    // One the environment names is kept.
    EnvOverride mesa("MESA_SHADER_CACHE_DIR", t + "/mine");
    GraphicsDriver::useOwnShaderCache();
    EXPECT_STREQ(std::getenv("MESA_SHADER_CACHE_DIR"), (t + "/mine").c_str());
}

TEST(PathsTest, ContentDirPrefersTheVariableThenTheFolderBesideTheProgram) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.path() + "/bin/content");
    std::filesystem::create_directories(tmp.path() + "/bare");
    // Holds for the whole test: a value inherited from outside would win over the folder beside
    // the program.
    EnvOverride unset("GLINTMOOR_CONTENT_DIR", std::nullopt);

    // No such program file is made. The path serves to find its folder, and "content" there is
    // taken because it exists.
    Paths::setExecutablePath(tmp.path() + "/bin/glintmoor");
    EXPECT_EQ(Paths::contentDir(), tmp.path() + "/bin/content");
    {
        // "/mine" is never created here, yet it is returned: the variable is not dropped for
        // naming an absent folder.
        EnvOverride own("GLINTMOOR_CONTENT_DIR", tmp.path() + "/mine");
        EXPECT_EQ(Paths::contentDir(), tmp.path() + "/mine");
    }
    // "bare" has no "content" folder, so the lookup ends at the path compiled into the program.
    Paths::setExecutablePath(tmp.path() + "/bare/glintmoor");
    EXPECT_EQ(Paths::contentDir(), GLINTMOOR_SOURCE_CONTENT_DIR);
    // With no program path there is no folder to look beside, and the compiled-in path answers
    // again.
    Paths::setExecutablePath("");
    EXPECT_EQ(Paths::contentDir(), GLINTMOOR_SOURCE_CONTENT_DIR);
}

TEST(PathsTest, JoinAndEnsureDirectory) {
    TempDir tmp;
    // One slash joins the parts, whether or not the left one already ends with it.
    EXPECT_EQ(Paths::join("a/b", "c.json"), "a/b/c.json");
    EXPECT_EQ(Paths::join("a/b/", "c"), "a/b/c");
    EXPECT_TRUE(Paths::ensureDirectory(tmp.path() + "/x/y/z"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() + "/x/y/z"));
    // A plain file already holds the name, so no directory can be made there and the call reports
    // false.
    tmp.write("file", "");
    EXPECT_FALSE(Paths::ensureDirectory(tmp.path() + "/file"));
}

TEST(PathsTest, InDataDirNeverLeavesTheDataDirectory) {
    const std::string data = Paths::dataDir();
    EXPECT_EQ(Paths::inDataDir("glintmoor.log"), Paths::join(data, "glintmoor.log"));
    EXPECT_EQ(Paths::inDataDir("logs/run.log"), Paths::join(data, "logs/run.log"));
    // Refused are an empty name, an absolute one, one with backslashes and those that climb out.
    // "logs/../../x.log" goes one level down and two up, so it ends above the data folder.
    for (const char* name : {"", "../x.log", "logs/../../x.log", "/tmp/x.log", "a\\..\\x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Paths::inDataDir(name), std::nullopt);
    }
}

// A link planted in the data folder (the file's own name, or a folder on the way) is followed
// only while it stays inside; the data folder itself may be reached through one.
TEST(PathsTest, InDataDirRefusesSymbolicLinksThatLeadOut) {
    namespace fs = std::filesystem;
    TempDir tmp;
    const std::string real = tmp.path() + "/real";
    const std::string outside = tmp.path() + "/outside";
    fs::create_directories(real + "/logs");
    fs::create_directories(outside);
    // The data folder is itself a link to "real". The answers below therefore start with "real":
    // the path comes back with its links resolved.
    fs::create_directory_symlink(real, tmp.path() + "/data");
    EnvOverride data("GLINTMOOR_DATA_DIR", tmp.path() + "/data");
    // None of the linked files exists, so the decision has to come from where a link points, not
    // from opening its target.
    fs::create_symlink(outside + "/x.log", real + "/lnk.log");
    fs::create_directory_symlink(outside, real + "/linked");
    fs::create_symlink(real + "/logs/real.log", real + "/inner.log");
    // A relative target counts from the link's own folder: from real/logs, two levels up is the
    // test's folder, so this leads to outside/y.log.
    fs::create_symlink("../../outside/y.log", real + "/logs/up.log");

    EXPECT_EQ(Paths::inDataDir("plain.log"), real + "/plain.log");
    EXPECT_EQ(Paths::inDataDir("inner.log"), real + "/logs/real.log");
    // "logs/new" does not exist yet; missing folders on the way are no reason to refuse.
    EXPECT_EQ(Paths::inDataDir("logs/new/run.log"), real + "/logs/new/run.log");
    for (const char* name : {"lnk.log", "linked/x.log", "linked", "logs/up.log"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Paths::inDataDir(name), std::nullopt);
    }
    // staysInDataDir() takes a full path. The second "data" here is a folder inside the data
    // folder that has not been made.
    EXPECT_TRUE(Paths::staysInDataDir(tmp.path() + "/data/data/remote.data"));
    EXPECT_FALSE(Paths::staysInDataDir(tmp.path() + "/data/linked/remote.data"));
}

}  // namespace
}  // namespace glintmoor
