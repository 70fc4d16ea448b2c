#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

// The played-through scenarios beside the tests, run as a person would start the game: from the
// splash screen, on a fresh or prepared save.
const std::string kScenarios = std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/../tests/scenarios/";

struct Played {
    ProgramRun run;
    std::vector<std::string> scenes;
};

Played play(const std::string& scenario, const std::string& data) {
    Played played;
    played.run = runProgram({"--headless", "--script", kScenarios + scenario, "--until-idle"},
                            Start{true, "", {}, data});
    for (const auto& line : eventsOf(played.run, "sceneLoaded")) {
        played.scenes.push_back(line["scene"]);
    }
    return played;
}

// A fresh game: the home screen composes the level-0 hand, the first run's two levels are won by
// their solutions, the win dialog's multiplier pays (free on the very first level), the home
// screen again, a second run of two levels, the continue button, and home. Progress is in the
// store when the game is idle there.
TEST(ScenarioTest, TheFirstLoopPlaysTwoRunsAndKeepsTheProgress) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    Played played = play("first_loop.json", data);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out;
    EXPECT_EQ(played.scenes,
              (std::vector<std::string>{"Splash", "Loading", "Compose", "ALevel1", "ALevel15",
                                        "Compose", "ALevel8", "ALevel23", "Compose"}));
    EXPECT_EQ(eventsOf(played.run, "end").front()["scene"], "Compose");
    std::vector<std::string> saved;
    for (const auto& line : eventsOf(played.run, "saved")) {
        saved.push_back(line["key"]);
    }
    for (const char* key : {"coin", "current_level", "smallLevel_ICE"}) {
        EXPECT_NE(std::find(saved.begin(), saved.end(), key), saved.end()) << key;
    }

    KeyValueStore store(data + "/prefs.db");
    EXPECT_EQ(store.getInt("current_level", -1), 2);
    EXPECT_EQ(store.getInt("smallLevel_ICE", -1), 4);
    EXPECT_EQ(store.getInt("totalLevelPassed", -1), 4);
    // The first win pays at least twice its 80 (the pointer's smallest multiplier), the second
    // at least its 80; coins picked up in the levels only add to that.
    EXPECT_GE(store.getInt("coin", -1), 2 * 80 + 80);
    EXPECT_NEAR(store.getFloat("progressManValue", -1.0f), 0.4f, 1e-5f);
}

// A failed level offers replay and home: the replay plays the same scene again, home goes to the
// composition screen, and nothing of the failed run is counted.
TEST(ScenarioTest, AFailedLevelReplaysAndGoesHomeWithoutCountingAnything) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    Played played = play("fail_loop.json", data);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out;
    EXPECT_EQ(played.scenes, (std::vector<std::string>{"Splash", "Loading", "Compose", "ALevel8",
                                                       "ALevel8", "Compose"}));
    EXPECT_EQ(eventsOf(played.run, "levelFailed").size(), 2u);
    KeyValueStore store(data + "/prefs.db");
    EXPECT_EQ(store.getInt("current_level", -1), 1);
    EXPECT_EQ(store.getInt("smallLevel_ICE", -1), 2);
    EXPECT_EQ(store.getInt("coin", -1), 300);
}

}  // namespace
}  // namespace glintmoor
