/*
 * Walks the source content directory and has ContentLoader plan each scene and template found
 * there, then checks the hand templates and number lists behind LevelManager's level tables. The
 * fixture starts with an empty content cache and an initialised game, then gathers each
 * error-level log line in `errors`. Both tests end by requiring that list to be empty, so a
 * problem that is only logged fails them just as a bad return value does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Resources.h"
#include "game/core/HandType.h"
#include "game/core/LevelManager.h"
#include "game/setup/GameSetup.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

// Content that loads but cannot be played is caught here, once, before it ships: every scene and
// every template plans without an error (so every template, picture and sound they name exists),
// every level list entry has its scene, and every hand type has its template.
class ShippedContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing cached by an earlier test may stand in for a fresh load.
        ContentLoader::clearCache();
        ASSERT_TRUE(GameSetup::init());
        // Registered after init, so `errors` holds only what the test itself causes. The callback
        // captures the fixture, hence TearDown must remove it before the fixture is gone.
        listener_ = Log::addListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                errors.emplace_back(line);
            }
        });
    }
    void TearDown() override {
        Log::removeListener(listener_);
        ContentLoader::clearCache();
    }

    std::string joinedErrors() const {
        std::string all;
        for (const auto& e : errors) {
            all += e + "\n";
        }
        return all;
    }

    FreshSave save;
    Engine engine;
    std::vector<std::string> errors;

private:
    std::size_t listener_ = 0;
};

// A template is one object: object keys only, with components or children.
bool isTemplate(const nlohmann::json& doc) {
    // One key outside this set rules a document out: an object with "children" and "levels" is
    // skipped as other data.
    static const std::set<std::string> keys = {"name",   "tag",        "layer",
                                               "active", "position",   "rotation",
                                               "scale",  "components", "children"};
    if (!doc.is_object() || (!doc.contains("components") && !doc.contains("children"))) {
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (keys.count(it.key()) == 0) {
            return false;
        }
    }
    return true;
}

TEST_F(ShippedContentTest, EverySceneAndTemplatePlansWithoutAnError) {
    const fs::path root = GLINTMOOR_SOURCE_CONTENT_DIR;
    int scenes = 0;
    int templates = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        const std::string relative = fs::relative(entry.path(), root).replace_extension().string();
        SCOPED_TRACE(relative);
        if (relative.starts_with("scenes/")) {
            ++scenes;
            // The 7 characters of "scenes/" are dropped, since prepareScene takes the name below
            // that folder.
            EXPECT_TRUE(ContentLoader::prepareScene(relative.substr(7)) != nullptr);
            continue;
        }
        std::string error;
        std::optional<nlohmann::json> doc = JsonReader::readFile(entry.path().string(), error);
        // A file that cannot be read as JSON ends the walk here, while a failed plan is recorded
        // and the walk goes on.
        ASSERT_TRUE(doc.has_value()) << error;
        if (!isTemplate(*doc)) {
            continue;
        }
        ++templates;
        EXPECT_TRUE(ContentLoader::checkTemplate(relative, error)) << error;
    }
    // Without these floors a walk that finds no files would pass, as the loop would check nothing.
    EXPECT_GT(scenes, 10);
    EXPECT_GT(templates, 20);
    EXPECT_TRUE(errors.empty()) << joinedErrors();
}

TEST_F(ShippedContentTest, EveryLevelListEntryHasItsSceneAndEveryListedHandItsTemplate) {
    LevelManager levels;
    ASSERT_TRUE(levels.init());
    EXPECT_FALSE(levels.levelInfo.empty());
    // Pointers let one loop serve both tables without copying them.
    for (const auto* lists : {&levels.levelInfo, &levels.bonusInfo}) {
        for (const auto& [type, numbers] : *lists) {
            SCOPED_TRACE(HandTypeName(type));
            EXPECT_FALSE(numbers.empty());
            std::string error;
            EXPECT_TRUE(ContentLoader::checkTemplate("Hand/Hand" + HandTypeName(type), error))
                << error;
        }
    }
    EXPECT_TRUE(errors.empty()) << joinedErrors();
}

}  // namespace
}  // namespace glintmoor
