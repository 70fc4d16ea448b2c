/*
 * Tests the language manager from parsing a table to refreshing what is on screen. The starting
 * language comes from the environment when nothing is saved, so tests with an engine set up a
 * fresh save and the LANGUAGE variable before creating it. Labels, interface images and scene
 * sprites take their content from the manager by key and are updated when the language changes.
 * The last test covers placeholder filling and the picture cache.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PrefManager.h"
#include "game/ui/localization/LocalizationImage.h"
#include "game/ui/localization/LocalizationSprite.h"
#include "game/ui/localization/LocalizationText.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

// The input mixes the line ends CR LF, CR and LF, and its blank line is skipped. A caret becomes a
// line break, text after a second bar is dropped, and both an empty value and an empty key are
// kept.
TEST(LocalizationManagerTest, ATableSplitsKeysAndValuesByTheFirstTwoBars) {
    std::string error;
    auto table = LocalizationManager::parseTable(
        "a|one\r\n\r\nb|two^lines\rc|kept|dropped\nd|\n|empty key", error);
    ASSERT_TRUE(table.has_value()) << error;
    EXPECT_EQ(*table,
              (std::map<std::string, std::string>{
                  {"a", "one"}, {"b", "two\nlines"}, {"c", "kept"}, {"d", ""}, {"", "empty key"}}));
}

TEST(LocalizationManagerTest, ALineWithoutABarOrARepeatedKeyRefusesTheTable) {
    std::string error;
    EXPECT_FALSE(LocalizationManager::parseTable("a|1\n\nno bar here", error).has_value());
    EXPECT_EQ(error, "line 3 has no \"|\"");
    EXPECT_FALSE(LocalizationManager::parseTable("a|1\r\nb|2\r\na|3", error).has_value());
    EXPECT_EQ(error, "line 3 repeats the key \"a\"");
}

TEST(LocalizationManagerTest, AMissingKeyIsTheEmptyText) {
    FreshSave save;
    ScopedEnv language("LANGUAGE", "en_GB");
    Engine engine;
    EXPECT_EQ(LocalizationManager::Instance().getLocalizeString("no such key"), "");
    // A known key shows that the table is loaded, so the empty result above is due to the missing
    // key.
    EXPECT_EQ(LocalizationManager::Instance().getLocalizeString("sourceDesc_Ice"), "Ice");
}

// The platform's name of a locale, and the language a fresh game starts in: simplified or generic
// Chinese is Chinese, every other language English.
TEST(LocalizationManagerTest, TheDeviceLanguagePicksTheStartingLanguage) {
    struct Case {
        const char* locale;
        const char* system;
        const char* start;
    };
    // The encoding after the dot and the modifier after the at sign do not affect the result.
    // Traditional Chinese is recognised as a system language but still starts the game in English.
    const Case cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified", "Chinese"},
        {"zh_SG", "ChineseSimplified", "Chinese"},
        {"zh", "Chinese", "Chinese"},
        {"zh_TW.UTF-8", "ChineseTraditional", "English"},
        {"en_US.UTF-8", "English", "English"},
        {"fr_FR@euro", "French", "English"},
        {"C", "Unknown", "English"},
    };
    FreshSave save;
    // Both variables start empty so that the results depend on what the test sets and not on the
    // machine running it.
    ScopedEnv language("LANGUAGE", "");
    ScopedEnv all("LC_ALL", "");
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LocalizationManager::systemLanguageOf(c.locale), c.system);
        setenv("LANGUAGE", c.locale, 1);
        // The environment is read on each call, which is why changing it after the engine was
        // created has an effect.
        EXPECT_EQ(LocalizationManager::Instance().getDefaultLan(), c.start);
    }
    // LANGUAGE lists the preferred first; an empty one gives way to LC_ALL.
    setenv("LANGUAGE", "zh_CN:en_US", 1);
    EXPECT_EQ(LocalizationManager::Instance().getDefaultLan(), "Chinese");
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(LocalizationManager::Instance().getDefaultLan(), "Chinese");
}

// On a Chinese device a fresh game starts in Chinese without saving it; the language button's
// cycle goes to English and back, every label and picture on screen follows at once, and the
// choice is kept.
TEST(LocalizationManagerTest, ChangingTheLanguageRefreshesEveryLabelAndIsSaved) {
    FreshSave save;
    ScopedEnv language("LANGUAGE", "zh_CN.UTF-8");
    Engine engine;
    LocalizationManager& manager = LocalizationManager::Instance();
    EXPECT_EQ(manager.currentLan, "Chinese");
    EXPECT_EQ(PrefManager::getLocalizetion(), "") << "the device's language is not saved";
    GameObject* label = GameObject::create("Label");
    Text* text = label->addComponent<Text>();
    // Content sets the key before the creation hook; here it comes after.
    LocalizationText* localized = label->addComponent<LocalizationText>();
    localized->key = "sourceDesc_Ice";
    // The key arrived after the component was created, so the text has to be filled in by hand
    // once. The image and the sprite below need the same.
    localized->setLocalizeText();
    EXPECT_EQ(text->text, "冰块");
    EXPECT_EQ(manager.getLanguageName(), "中文");
    // The logo lettering, once on the interface and once in the scene.
    GameObject* logo = GameObject::create("Logo");
    Image* image = logo->addComponent<Image>();
    auto* localizedImage = logo->addComponent<LocalizationImage>();
    localizedImage->key = "logoTitle";
    localizedImage->setLocalizeImage();
    GameObject* sign = GameObject::create("Sign");
    SpriteRenderer* sprite = sign->addComponent<SpriteRenderer>();
    auto* localizedSprite = sign->addComponent<LocalizationSprite>();
    localizedSprite->key = "logoTitle";
    localizedSprite->setLocalizeImage();
    const std::string chineseLogo = manager.getLocalizeSprite("logoTitle");
    // A missing picture is the empty string, so without this check the comparisons below could
    // match on nothing.
    ASSERT_FALSE(chineseLogo.empty());
    EXPECT_EQ(image->sprite, chineseLogo);
    EXPECT_EQ(sprite->sprite, chineseLogo);

    manager.changeLanguage();
    EXPECT_EQ(text->text, "Ice");
    // Must differ from the Chinese picture; otherwise the refresh could not be told from no
    // change.
    EXPECT_NE(image->sprite, chineseLogo);
    EXPECT_EQ(image->sprite, manager.getLocalizeSprite("logoTitle"));
    EXPECT_EQ(sprite->sprite, image->sprite);
    EXPECT_EQ(PrefManager::getLocalizetion(), "English");
    manager.changeLanguage();
    EXPECT_EQ(text->text, "冰块");
    EXPECT_EQ(image->sprite, chineseLogo);
    EXPECT_EQ(sprite->sprite, chineseLogo);
    EXPECT_EQ(PrefManager::getLocalizetion(), "Chinese");

    Object::destroy(label);
    Object::destroy(logo);
    Object::destroy(sign);
    // Destruction is carried out by running a frame. After it, the language change must not reach
    // the components that are gone.
    engine.runFrames(1, 1.0f / 60.0f);
    manager.changeLanguage();
    EXPECT_EQ(manager.currentLan, "English") << "a destroyed label is no longer told";
}

TEST(LocalizationManagerTest, FormattedTextsFillTheirPlacesAndPicturesAreCachedPerLanguage) {
    FreshSave save;
    ScopedEnv language("LANGUAGE", "en");
    Engine engine;
    LocalizationManager& manager = LocalizationManager::Instance();
    // Replaces the shipped text so that the test controls the placeholders.
    manager.textLanguage["banben"] = "Version {0} ({1}), {2} left, {9} stays";
    // Two arguments fill {0} and {1}, the number being written as text. {2} and {9} have no
    // argument and stay as they are.
    EXPECT_EQ(manager.getLocalizeStringFormat("banben", "1.0.0", 7),
              "Version 1.0.0 (7), {2} left, {9} stays");
    EXPECT_EQ(manager.getLocalizeStringFormat("no such key", 1), "");
    EXPECT_EQ(manager.getLocalizeSprite("no such picture"), "");
    EXPECT_EQ(manager.spriteLanguage.count("no such picture"), 1u) << "a missing one is cached too";
    manager.changeLanguage();
    // The cache holds pictures of one language, so a change empties it, remembered misses
    // included.
    EXPECT_TRUE(manager.spriteLanguage.empty());
}

}  // namespace
}  // namespace glintmoor
