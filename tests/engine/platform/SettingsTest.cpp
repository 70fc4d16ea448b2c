/*
 * Checks how a setting gets its value from layers: the content folder's settings.json gives
 * defaults, the data folder's file replaces them key by key, and an environment variable wins over
 * both. Values from set() are held in memory until a reload or the end of the engine that was
 * running. The fixture points both folders at temporary ones and clears the variables it may use.
 * Settings::instance() outlives a test, so a test writes its files first and then calls reloaded()
 * to have them read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

// Settings read from a content folder and a data folder of the test's own; the real ones come
// back afterwards.
class SettingsTest : public ::testing::Test {
protected:
    // Destroyed last, once the environment is back.
    struct ReloadOnExit {
        ~ReloadOnExit() { Settings::instance().reload(); }
    };

    // The four game and remote variables start absent, since one inherited from outside would win
    // over the files. Tests may then call setenv() on them freely, as the overrides put the old
    // state back.
    SettingsTest()
        : contentEnv_("GLINTMOOR_CONTENT_DIR", content.path()),
          dataEnv_("GLINTMOOR_DATA_DIR", data.path()),
          hostEnv_("GLINTMOOR_REMOTE_HOST", std::nullopt),
          countEnv_("GLINTMOOR_GAME_COUNT", std::nullopt),
          ratioEnv_("GLINTMOOR_GAME_RATIO", std::nullopt),
          flagEnv_("GLINTMOOR_GAME_FLAG", std::nullopt) {
        // Written but not yet loaded: the shared instance keeps its old values until a reload.
        // "game.big" is above 2147483647, the largest 32-bit int, for the out-of-range check.
        content.write("settings.json", R"({
            "remote.host": "https://default.example", "remote.path": "/config.json",
            "game.count": 3, "game.ratio": 0.5, "game.flag": true, "game.big": 3000000000})");
    }
    Settings& reloaded() {
        Settings::instance().reload();
        return Settings::instance();
    }

    // Members are destroyed in reverse order of declaration, so being first makes this the last to
    // go. Placed after the overrides, its reload would still read the test's folders.
    ReloadOnExit reloadOnExit_;
    // The folders must be declared before the overrides, whose initialisers take their paths:
    // members are built in declaration order.
    TempDir content;
    TempDir data;
    EnvOverride contentEnv_;
    EnvOverride dataEnv_;
    EnvOverride hostEnv_;
    EnvOverride countEnv_;
    EnvOverride ratioEnv_;
    EnvOverride flagEnv_;
};

// A run's settings are its engine's: what it sets or reloads goes with it, and the next engine
// starts from the program's settings, which carry what was set before any engine ran.
TEST_F(SettingsTest, WhatARunSetsGoesWithItsEngine) {
    // 4 differs from the file's 3, so finding 4 later shows the value came from set() and not from
    // a fresh read.
    reloaded().set("game.count", 4);  // the program's, before any engine
    {
        Engine engine;
        EXPECT_EQ(Settings::instance().getInt("game.count"), 4) << "the run starts from them";
        Settings::instance().set("game.count", 9);
        Settings::instance().set("game.extra", "run");
        EXPECT_EQ(Settings::instance().getInt("game.count"), 9);
        // The reload inside the run reads this file for the run's settings. It stays on disk after
        // the engine is gone.
        data.write("settings.json", R"({"game.ratio": 0.25})");
        Settings::instance().reload();
        EXPECT_FLOAT_EQ(Settings::instance().getFloat("game.ratio"), 0.25f);
    }
    // Neither the run's 9 nor the file's 3: the program's settings were kept aside, not read
    // again.
    EXPECT_EQ(Settings::instance().getInt("game.count"), 4);
    EXPECT_FALSE(Settings::instance().has("game.extra"));
    // The data file still says 0.25, but the program's settings have not been reloaded since it
    // was written.
    EXPECT_FLOAT_EQ(Settings::instance().getFloat("game.ratio"), 0.5f);
    Engine next;
    EXPECT_EQ(Settings::instance().getInt("game.count"), 4);
    EXPECT_FALSE(Settings::instance().has("game.extra"));
}

TEST_F(SettingsTest, DataFileOverridesDefaultsAndTheEnvironmentOverridesBoth) {
    Settings& s = reloaded();
    EXPECT_EQ(s.getString("remote.host"), "https://default.example");
    EXPECT_EQ(s.getInt("game.count"), 3);
    EXPECT_FLOAT_EQ(s.getFloat("game.ratio"), 0.5f);
    EXPECT_TRUE(s.getBool("game.flag"));
    EXPECT_FALSE(s.has("game.missing"));
    EXPECT_EQ(s.getString("game.missing", "fallback"), "fallback");
    EXPECT_EQ(s.getInt("game.missing", -4), -4);

    // The files are merged by key: "remote.path" is not named here and keeps its default, while
    // "game.extra" exists in this file alone.
    data.write("settings.json", R"({"remote.host": "https://data.example", "game.count": 8,
                                    "game.extra": "new"})");
    s.reload();
    EXPECT_EQ(s.getString("remote.host"), "https://data.example");
    EXPECT_EQ(s.getString("remote.path"), "/config.json");
    EXPECT_EQ(s.getInt("game.count"), 8);
    EXPECT_EQ(s.getString("game.extra"), "new");

    // Set after the last reload and seen without another, so the getters look at the environment
    // when they are called.
    setenv("GLINTMOOR_REMOTE_HOST", "https://env.example", 1);
    setenv("GLINTMOOR_GAME_COUNT", "-12", 1);
    setenv("GLINTMOOR_GAME_RATIO", "2.75", 1);
    setenv("GLINTMOOR_GAME_FLAG", "false", 1);
    EXPECT_EQ(s.getString("remote.host"), "https://env.example");
    EXPECT_EQ(s.getInt("game.count"), -12);
    EXPECT_FLOAT_EQ(s.getFloat("game.ratio"), 2.75f);
    // The caller's default and the file both say true, so false can come from the variable alone.
    EXPECT_FALSE(s.getBool("game.flag", true));
    EXPECT_EQ(s.getString("remote.path"), "/config.json");
}

TEST_F(SettingsTest, EnvironmentNamesAreUpperCaseWithUnderscores) {
    EXPECT_EQ(Settings::environmentName("remote.host"), "GLINTMOOR_REMOTE_HOST");
    // Capitals inside a word add no underscore: "clockStartUtc" becomes CLOCKSTARTUTC.
    EXPECT_EQ(Settings::environmentName("headless.clockStartUtc"),
              "GLINTMOOR_HEADLESS_CLOCKSTARTUTC");
    // A dash, a space and a dot all turn into an underscore, so keys that differ in these alone
    // share one variable.
    EXPECT_EQ(Settings::environmentName("a-b c.9"), "GLINTMOOR_A_B_C_9");
}

TEST_F(SettingsTest, ABrokenOverrideFileIsIgnoredWithALogLine) {
    // The settings are read once when first used; make that happen before the broken file
    // exists, so each reload below reads it exactly once.
    Settings::instance();
    // The first text is cut off and does not parse. The other two are valid JSON, but a list and a
    // string hold no keys to look up.
    for (const std::string text : {"{\"remote.host\": ", "[1, 2]", "\"text\""}) {
        SCOPED_TRACE(text);
        data.write("settings.json", text);
        // A new capture in each pass, made before the reload, so the count below covers that
        // reload alone.
        ErrorCapture errors;
        Settings& s = reloaded();
        // ASSERT rather than EXPECT, because the next check reads lines[0].
        ASSERT_EQ(errors.lines.size(), 1u) << errors.joined();
        EXPECT_NE(errors.lines[0].find(data.path() + "/settings.json"), std::string::npos)
            << errors.lines[0];
        EXPECT_EQ(s.getString("remote.host"), "https://default.example");
        EXPECT_EQ(s.getInt("game.count"), 3);
    }
}

TEST_F(SettingsTest, BadValuesFallBackToTheCallersDefault) {
    struct Case {
        const char* variable;
        const char* value;
    };
    // Every one of these is logged and ignored.
    const std::vector<Case> badEnv = {
        {"GLINTMOOR_GAME_COUNT", "12abc"}, {"GLINTMOOR_GAME_COUNT", ""},
        {"GLINTMOOR_GAME_COUNT", "1.5"},   {"GLINTMOOR_GAME_COUNT", "99999999999"},
        {"GLINTMOOR_GAME_RATIO", "fast"},  {"GLINTMOOR_GAME_RATIO", "1.5f"},
        {"GLINTMOOR_GAME_RATIO", "nan"},   {"GLINTMOOR_GAME_RATIO", "1e99"},
        {"GLINTMOOR_GAME_FLAG", "yes"},    {"GLINTMOOR_GAME_FLAG", ""},
    };
    Settings& s = reloaded();
    // The defaults passed here (41, 0.25, false) differ from the file's 3, 0.5 and true. A bad
    // variable therefore hides the file's value and gives the caller's default. Text left over
    // after the number is bad, as in "1.5f", and so is a number too large for its type:
    // 99999999999 for an int, 1e99 for a float.
    for (const Case& c : badEnv) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        setenv(c.variable, c.value, 1);
        ErrorCapture errors;
        const std::string variable = c.variable;
        if (variable == "GLINTMOOR_GAME_COUNT") {
            EXPECT_EQ(s.getInt("game.count", 41), 41);
        } else if (variable == "GLINTMOOR_GAME_RATIO") {
            EXPECT_FLOAT_EQ(s.getFloat("game.ratio", 0.25f), 0.25f);
        } else {
            EXPECT_FALSE(s.getBool("game.flag", false));
        }
        ASSERT_EQ(errors.lines.size(), 1u) << errors.joined();
        EXPECT_NE(errors.lines[0].find(c.variable), std::string::npos) << errors.lines[0];
        unsetenv(c.variable);
    }

    // File values of the wrong kind or out of range fall back too.
    EXPECT_EQ(s.getInt("remote.host", 5), 5);
    // 3000000000 does not fit an int, and the answer is the default rather than a wrapped or
    // clamped number.
    EXPECT_EQ(s.getInt("game.big", 6), 6);
    EXPECT_FLOAT_EQ(s.getFloat("remote.host", 0.5f), 0.5f);
    EXPECT_FALSE(s.getBool("remote.host", false));
}

TEST_F(SettingsTest, SetHoldsForThisRunOnlyAndMissingDefaultsAreLogged) {
    Settings& s = reloaded();
    s.set("game.count", 99);
    EXPECT_EQ(s.getInt("game.count"), 99);
    // A reload builds the values from the files again, which drops what set() had put there.
    s.reload();
    EXPECT_EQ(s.getInt("game.count"), 3);

    // The data folder has had no settings.json all along. The single log line is for the defaults,
    // so a missing data file is not reported.
    std::filesystem::remove(content.path() + "/settings.json");
    ErrorCapture errors;
    s.reload();
    ASSERT_EQ(errors.lines.size(), 1u) << errors.joined();
    EXPECT_NE(errors.lines[0].find("settings.json"), std::string::npos);
    // Defaults read earlier are dropped with their file, not kept as a stand-by.
    EXPECT_FALSE(s.has("game.count"));
}

// The defaults are kept between reloads; a changed file must still be read again.
TEST_F(SettingsTest, AReloadSeesChangedDefaults) {
    EXPECT_EQ(reloaded().getInt("game.count"), 3);
    // Nothing changed in between, so this reload may use the defaults it kept; the answer must be
    // the same.
    EXPECT_EQ(reloaded().getInt("game.count"), 3);
    content.write("settings.json", R"({"game.count": 12, "game.other": 1})");
    EXPECT_EQ(reloaded().getInt("game.count"), 12);
    // The new file replaces the old defaults as a whole: a key it no longer names is gone.
    EXPECT_FALSE(Settings::instance().has("remote.host"));
}

}  // namespace
}  // namespace glintmoor
