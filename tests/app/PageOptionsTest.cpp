/*
 * Checks how a web page's query string becomes the CommandLine options that the driver also uses,
 * together with the page's own settings such as testMode and fixedClock. PageOptions::parse either
 * gives a result or fails and leaves a message in the error string. The last test leaves the
 * parser and runs the program twice on one data folder, to check what --print-prefs shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PageOptions.h"
#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

TEST(PageOptionsTest, TheLevelCheckQueryIsTheDriversLevelCheck) {
    std::string error;
    // The leading question mark is optional; the queries in the next test have none.
    auto page = PageOptions::parse(
        "?scene=ALevel5&hand=FIRE&script=LevelSolutions/ALevel5_FIRE.json&seed=1&log=json"
        "&clock=fixed&until=end",
        error);
    ASSERT_TRUE(page) << error;
    EXPECT_TRUE(page->testMode);
    EXPECT_TRUE(page->fixedClock);
    EXPECT_TRUE(page->logJson);
    const CommandLine& o = page->options;
    // No key in the query asks for this: the level check runs headless by itself.
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "ALevel5");
    ASSERT_TRUE(o.hand);
    EXPECT_EQ(*o.hand, HandType::FIRE);
    EXPECT_EQ(o.script, "LevelSolutions/ALevel5_FIRE.json");
    EXPECT_EQ(o.seed, 1u);
    // Tells a seed that was asked for from a default of the same value.
    EXPECT_TRUE(o.seedGiven);
    EXPECT_TRUE(o.untilEnd);
    EXPECT_FALSE(o.untilIdle);
    EXPECT_FALSE(o.printPrefs);
}

TEST(PageOptionsTest, EachKeyMapsToItsOptionWithEscapesDecoded) {
    std::string error;
    // The query is split at "&" before escapes are decoded, so "A%26B" stays one value and becomes
    // "A&B". Both "%20" and "+" become a space, and the empty piece in "&&" is skipped.
    auto page = PageOptions::parse(
        "pref=smallLevel_ICE:2&pref=name:Ann%20Lee+Jr&pref=url:a:b&frames=90&until=idle"
        "&prefs=dump&&scene=A%26B",
        error);
    ASSERT_TRUE(page) << error;
    const CommandLine& o = page->options;
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(o.prefs.size(), 3u);
    EXPECT_EQ(o.prefs[0].key, "smallLevel_ICE");
    EXPECT_EQ(o.prefs[0].value, "2");
    EXPECT_EQ(o.prefs[1].key, "name");
    EXPECT_EQ(o.prefs[1].value, "Ann Lee Jr");
    EXPECT_EQ(o.prefs[2].key, "url");
    EXPECT_EQ(o.prefs[2].value, "a:b") << "only the first colon separates";
    EXPECT_EQ(o.frames, 90);
    EXPECT_TRUE(o.untilIdle);
    EXPECT_TRUE(o.printPrefs);
    EXPECT_EQ(o.scene, "A&B");
    EXPECT_FALSE(o.printTouches);
    EXPECT_FALSE(page->hold);
    EXPECT_FALSE(page->fixedClock);
    EXPECT_FALSE(page->logJson);

    auto driven = PageOptions::parse("touches=print&hold=0&seed=1", error);
    ASSERT_TRUE(driven) << error;
    EXPECT_TRUE(driven->options.printTouches);
    // Frame 0 is a valid frame to hold at.
    EXPECT_EQ(driven->hold, 0u);
    EXPECT_TRUE(driven->testMode);

    auto plain = PageOptions::parse("", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->testMode) << "a page without a query is the player's game";
    EXPECT_FALSE(plain->options.seedGiven);
    // A percent sign without two hex digits after it is kept as it stands: nothing follows it in
    // "100%", "zz" is not hex, and "%4" has one digit.
    EXPECT_EQ(PageOptions::decode("100%"), "100%");
    EXPECT_EQ(PageOptions::decode("%zz%4"), "%zz%4");
}

TEST(PageOptionsTest, BadKeysAndValuesAreErrorsNamingThem) {
    // The messages are compared whole, so rewording one in the parser means changing it here.
    const struct {
        const char* query;
        const char* error;
    } cases[] = {
        {"until=later", "until needs end or idle, not \"later\""},
        {"pref=noColon", "pref needs KEY:VALUE, not \"noColon\""},
        {"pref=:v", "pref needs KEY:VALUE, not \":v\""},
        {"clock=real", "clock needs fixed, not \"real\""},
        {"log=text", "log needs json, not \"text\""},
        {"prefs=all", "prefs needs dump, not \"all\""},
        {"touches=all", "touches needs print, not \"all\""},
        {"hold=", "hold needs a frame number, not \"\""},
        {"hold=-1", "hold needs a frame number, not \"-1\""},
        {"hold=2x", "hold needs a frame number, not \"2x\""},
        {"hold=99999999999999999999999",
         "hold needs a frame number, not \"99999999999999999999999\""},
        {"scene=A&mode=fast", "unknown query key \"mode\""},
        // The command line's own rules, reached through the same parser.
        {"seed=x", "--seed needs a whole number, not \"x\""},
        {"hand=WATER", "--hand needs ICE, DRAW, HIDE, FIRE or ZOOMIN, not \"WATER\""},
        {"frames=-3", "--frames needs a whole number of frames, not \"-3\""},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(PageOptions::parse(c.query, error)) << c.query;
        EXPECT_EQ(error, c.error) << c.query;
    }
}

TEST(PageOptionsTest, PrintPrefsShowsTheSavedGameAsItWasOpened) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    Start start;
    // Both runs use this folder, which is how the prefs saved by the first reach the second.
    start.dataDir = data;
    ProgramRun first = runProgram({"--headless", "--scene", "Sandbox", "--frames", "1", "--pref",
                                   "smallLevel_ICE=2", "--pref", "playerName=Ann Lee"},
                                  start);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;

    // This run sets smallLevel_ICE to 3 while the save holds 2. The dump must show 2, so it has to
    // be taken before --pref is applied.
    ProgramRun second = runProgram({"--headless", "--scene", "Sandbox", "--frames", "1",
                                    "--print-prefs", "--pref", "smallLevel_ICE=3"},
                                   start);
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    std::vector<nlohmann::json> dumps = eventsOf(second, "prefs");
    ASSERT_EQ(dumps.size(), 1u) << second.out;
    const nlohmann::json& values = dumps[0]["values"];
    // The level comes back as a number and the name below as text, although both were given as
    // text on the command line.
    EXPECT_EQ(values["smallLevel_ICE"], 2) << "read before this run's --pref: " << values.dump();
    EXPECT_EQ(values["playerName"], "Ann Lee");
    EXPECT_EQ(dumps[0]["frame"], 0);
    // Walks the output up to the dump, so a scene load or any other event printed ahead of it
    // fails the test.
    for (const nlohmann::json& line : second.lines) {
        if (line.value("event", "") == "prefs") {
            break;
        }
        EXPECT_EQ(line["event"], "log") << "only log lines come before it: " << line.dump();
    }
}

}  // namespace
}  // namespace glintmoor
