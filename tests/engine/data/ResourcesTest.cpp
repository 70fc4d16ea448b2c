/*
 * Checks how a resource path is turned into a file under the content folder, and that an error is
 * logged when it cannot be. The fixture lays out small files with different extensions, and the
 * tests ask Resources for them by path while an ErrorCapture collects the log. Text and JSON
 * follow different rules: text takes the first extension that matches, JSON looks for a .json
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

// Content in <temp>/content, with a file beside it that no resource path may reach.
class ResourcesTest : public ::testing::Test {
protected:
    // root is declared first, so its path exists when the variable is set. Content lies one level
    // down, which leaves room for a file inside the temporary folder but outside the content.
    ResourcesTest() : contentEnv_("GLINTMOOR_CONTENT_DIR", root.path() + "/content") {
        root.write("secret.txt", "outside");
        root.write("content/Level/a.txt", "a text");
        root.write("content/Level/a.json", "\"a json\"");
        root.write("content/Level/b.json", R"({"b": [1, 2]})");
        root.write("content/Level/c", "c bare");
        root.write("content/Level/d.json", "{\"d\": 1,\n  \"e\": }");
        std::filesystem::create_directories(root.path() + "/content/Level/folder");
    }

    TempDir root;
    EnvOverride contentEnv_;
};

// Level/c has no extension and is found under its bare name, while writing the extension out picks
// that very file. A folder does not count as a resource.
TEST_F(ResourcesTest, TextIsFoundByTheFirstMatchingExtension) {
    struct Case {
        std::string path;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"Level/a", "a text"},  // .txt before .json
        {"Level/b", R"({"b": [1, 2]})"}, {"Level/c", "c bare"},
        {"Level/a.json", "\"a json\""},  {"Level/./b", R"({"b": [1, 2]})"},
        {"Level/missing", std::nullopt}, {"Level/folder", std::nullopt},
        {"Level", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each case, so lines from one path do not count for the next. A path that
        // is found must log no error, and one that is not must log at least one.
        ErrorCapture errors;
        EXPECT_EQ(Resources::loadText(c.path), c.text);
        EXPECT_EQ(Resources::exists(c.path), c.text.has_value());
        EXPECT_EQ(errors.lines.empty(), c.text.has_value()) << errors.joined();
    }
    EXPECT_EQ(Resources::resolve("Level/a"), root.path() + "/content/Level/a.txt");
    EXPECT_EQ(Resources::resolve("Level/c"), root.path() + "/content/Level/c");
}

TEST_F(ResourcesTest, PathsThatLeaveTheContentFolderAreRefused) {
    // Proves that the target is there, so a refusal below cannot just mean a missing file.
    ASSERT_TRUE(std::filesystem::exists(root.path() + "/content/../secret.txt"));
    // "Level\\a" is refused for its backslash although Level/a exists.
    const std::vector<std::string> unsafe = {
        "../secret", "Level/../../secret",   "..", "/etc/hostname", "Level\\a",
        "",          root.path() + "/secret"};
    for (const std::string& path : unsafe) {
        SCOPED_TRACE(path);
        ErrorCapture errors;
        EXPECT_EQ(Resources::resolve(path), std::nullopt);
        EXPECT_EQ(Resources::loadText(path), std::nullopt);
        EXPECT_FALSE(errors.lines.empty());
    }
}

TEST_F(ResourcesTest, LoadJsonParsesOrNamesTheFileAndPlace) {
    auto b = Resources::loadJson("Level/b");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ((*b)["b"][1], 2);
    EXPECT_EQ(Resources::loadJson("Level/b.json"), b);
    // "a" has a .txt beside it; JSON is read from the .json.
    EXPECT_EQ(Resources::loadJson("Level/a"), nlohmann::json("a json"));

    {
        ErrorCapture errors;
        EXPECT_EQ(Resources::loadJson("Level/d"), std::nullopt);
        // Stops the test here if there is no line, since the checks below read lines[0].
        ASSERT_EQ(errors.lines.size(), 1u) << errors.joined();
        EXPECT_NE(errors.lines[0].find("content/Level/d.json"), std::string::npos)
            << errors.lines[0];
        // The second line is two spaces, "e", a colon and a space, so the brace standing where a
        // value belongs is in column 8.
        EXPECT_NE(errors.lines[0].find("line 2, column 8"), std::string::npos) << errors.lines[0];
    }
    {
        ErrorCapture errors;
        // The bare file c exists and can be read as text, but JSON is looked for as Level/c.json,
        // the name the error gives.
        EXPECT_EQ(Resources::loadJson("Level/c"), std::nullopt);
        ASSERT_FALSE(errors.lines.empty());
        EXPECT_NE(errors.lines[0].find("Level/c.json"), std::string::npos) << errors.lines[0];
    }
}

}  // namespace
}  // namespace glintmoor
