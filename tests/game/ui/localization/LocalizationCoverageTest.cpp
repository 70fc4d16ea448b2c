/*
 * Checks that the words written in scenes and templates come from the language tables, and that
 * the English and Chinese tables agree. The walk goes through the JSON object trees and collects
 * two things: labels with words but no LocalizationText, and the keys in use together with the
 * place they were found. Those keys are then looked up in both parsed tables. The exemption rule
 * and the walk have tests of their own, since a mistake in them could let the content check pass
 * wrongly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "game/core/LocalizationManager.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

// Every label a player reads comes from the language tables. The one exemption is a label whose
// authored text holds no letter once multiplier marks such as "x2" are taken out: empty labels,
// counts, amounts and percentages ("0", "80", "0%", "x5"), which code writes or which read the
// same in every language.
bool exempt(const std::string& text) {
    // The lookahead removes an x only when a digit follows: "x2" becomes "2" and is exempt, while
    // a lone "x" stays a letter. "max2" becomes "ma2" and is still refused.
    const std::string withoutMultipliers = std::regex_replace(text, std::regex("x(?=[0-9])"), "");
    // The unsigned type matters: isalpha must not be given a negative value, and the test for 0x80
    // relies on the byte's full range.
    for (unsigned char c : withoutMultipliers) {
        // Any byte of a multi-byte character is a letter of some script.
        if (std::isalpha(c) || c >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A label that shows fixed words, with the file and object path that lead to it.
struct Finding {
    std::string where;
    std::string text;
};

// Walks an object and its children: labels without a LocalizationText, and every key in use.
void walk(const nlohmann::json& object, const std::string& where, std::vector<Finding>& bare,
          std::map<std::string, std::string>& keys) {
    // The path grows by one name per level, so a finding reads like
    // "T.json:/Dialog/Panel/Button/Label".
    const std::string here = where + "/" + object.value("name", std::string("(template)"));
    const nlohmann::json components = object.value("components", nlohmann::json::array());
    bool localized = false;
    // A first pass looks for LocalizationText, because it may stand after the Text in the
    // component list. Judging labels in the same pass would report those wrongly.
    for (const auto& c : components) {
        if (c.value("type", "") == "LocalizationText") {
            localized = true;
            // emplace keeps the first place found for a key and ignores later ones, so a missing
            // translation is reported once.
            keys.emplace(c.value("key", ""), here);
        }
    }
    for (const auto& c : components) {
        if (c.value("type", "") == "Text" && !localized && !exempt(c.value("text", ""))) {
            bare.push_back({here, c.value("text", "")});
        }
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        walk(child, here, bare, keys);
    }
}

// A table that does not parse fails the test and gives an empty map, which lets the caller carry
// on and report the keys it then lacks.
std::map<std::string, std::string> table(const std::string& language) {
    const fs::path path = fs::path(Paths::contentDir()) /
                          (std::string(LocalizationManager::tablePrefix) + language + ".txt");
    std::string error;
    auto parsed = LocalizationManager::parseTable(readFile(path), error);
    EXPECT_TRUE(parsed.has_value()) << path << ": " << error;
    return parsed.value_or(std::map<std::string, std::string>{});
}

TEST(LocalizationCoverageTest, TheExemptionTakesOnlyLabelsWithoutWords) {
    for (const char* text : {"", "0", "80", "0%", "x2", "+150", "12:00:00"}) {
        EXPECT_TRUE(exempt(text)) << text;
    }
    for (const char* text : {"Home", "x", "max2", "中文", "Lv.3"}) {
        EXPECT_FALSE(exempt(text)) << text;
    }
}

TEST(LocalizationCoverageTest, TheWalkFindsABareLabelDeepInATemplateAndEveryKeyInUse) {
    // Title has words but also a key, Count holds only digits, and the button's Label has words
    // and no key, so exactly one finding is due.
    const nlohmann::json dialog = nlohmann::json::parse(R"({
        "name": "Dialog",
        "children": [{"name": "Panel", "children": [
            {"name": "Title", "components": [{"type": "Text", "text": "Hello"},
                                             {"type": "LocalizationText", "key": "hello"}]},
            {"name": "Count", "components": [{"type": "Text", "text": "42"}]},
            {"name": "Button", "children": [
                {"name": "Label", "components": [{"type": "Text", "text": "Go on"}]}]}]}]})");
    std::vector<Finding> bare;
    std::map<std::string, std::string> keys;
    walk(dialog, "T.json:", bare, keys);
    // Must be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].where, "T.json:/Dialog/Panel/Button/Label");
    EXPECT_EQ(keys, (std::map<std::string, std::string>{{"hello", "T.json:/Dialog/Panel/Title"}}));
}

// Every scene and template: each label with words carries a key, and each key has a text in
// both languages.
TEST(LocalizationCoverageTest, EveryVisibleTextOfEveryTemplateAndSceneComesFromBothTables) {
    const std::map<std::string, std::string> english = table(LocalizationManager::english);
    const std::map<std::string, std::string> chinese = table(LocalizationManager::chinese);
    std::vector<Finding> bare;
    std::map<std::string, std::string> keys;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Paths::contentDir())) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // With exceptions turned off, malformed JSON comes back as a discarded value, so the
        // failure can name the file.
        nlohmann::json doc = nlohmann::json::parse(readFile(entry.path()), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        const std::string file = fs::relative(entry.path(), Paths::contentDir()).string();
        // A scene lists its root objects under "objects", while a template is itself the root
        // object. JSON of another shape is skipped and not counted.
        if (doc.is_object() && doc.contains("objects")) {
            for (const auto& object : doc["objects"]) {
                walk(object, file + ":", bare, keys);
            }
            ++files;
        } else if (doc.is_object() && (doc.contains("components") || doc.contains("children"))) {
            walk(doc, file + ":", bare, keys);
            ++files;
        }
    }
    // Guards against a pass that comes from finding hardly any files.
    EXPECT_GT(files, 50) << "the walk found the scenes and templates";
    // Reported one by one without stopping, so a single run shows every bare label.
    for (const Finding& f : bare) {
        ADD_FAILURE() << f.where << " shows \"" << f.text << "\" without a LocalizationText";
    }
    ASSERT_FALSE(keys.empty());
    for (const auto& [key, where] : keys) {
        // The count is tested first because at() throws on a missing key. An empty text is treated
        // like a missing one.
        EXPECT_FALSE(english.count(key) == 0 || english.at(key).empty())
            << where << ": no English text for \"" << key << "\"";
        EXPECT_FALSE(chinese.count(key) == 0 || chinese.at(key).empty())
            << where << ": no Chinese text for \"" << key << "\"";
    }
}

// The keys that code asks for, and the tables' agreement with each other.
TEST(LocalizationCoverageTest, BothTablesHoldTheSameKeysIncludingThoseCodeUses) {
    const std::map<std::string, std::string> english = table(LocalizationManager::english);
    const std::map<std::string, std::string> chinese = table(LocalizationManager::chinese);
    // These keys are requested by code, so the walk through the content cannot be relied on to
    // find them. The list is kept by hand and must grow when code asks for a new key.
    for (const char* key :
         {"banben", "notificationFreeGift", "debugCoinNotNumber", "debugCoinNotPositive",
          "debugCoinTooMany", "debugCoinAdded", "debugUnlocked"}) {
        EXPECT_EQ(english.count(key), 1u) << key;
        EXPECT_EQ(chinese.count(key), 1u) << key;
    }
    // Compared in both directions, since equal sizes alone would not show that the keys match.
    std::set<std::string> onlyEnglish, onlyChinese;
    for (const auto& [key, text] : english) {
        if (chinese.count(key) == 0) {
            onlyEnglish.insert(key);
        }
    }
    for (const auto& [key, text] : chinese) {
        if (english.count(key) == 0) {
            onlyChinese.insert(key);
        }
    }
    // The streamed message is evaluated only when the expectation fails, and then the set has a
    // first element to read.
    EXPECT_TRUE(onlyEnglish.empty()) << "missing in Chinese: " << *onlyEnglish.begin();
    EXPECT_TRUE(onlyChinese.empty()) << "missing in English: " << *onlyChinese.begin();
}

}  // namespace
}  // namespace glintmoor
