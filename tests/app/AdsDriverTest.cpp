#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

// The skip video of a level, watched headless, with the ad network in each of its moods: the
// video shows, the level is won through it, and a network that never closes or fails to show
// leaves the game playable.
TEST(AdsDriverTest, ASkipVideoWinsTheLevelWhateverTheNetworkDoes) {
    TempDir dir;
    dir.write("skip.json", R"({"touches": [
        {"await": {"event": "levelStarted", "scene": "ALevel8"}},
        {"time": 4.0, "tap": "SkipUI/SkipButton"},
        {"time": 10.5, "closeAd": true}]})");
    // A video that fails to show must leave the level playable by hand.
    dir.write("fail.json", R"({"touches": [
        {"await": {"event": "levelStarted", "scene": "ALevel8"}},
        {"time": 4.0, "tap": "SkipUI/SkipButton"},
        {"await": {"event": "adDisplayFailed"}},
        {"time": 0.5, "include": "LevelSolutions/ALevel8_FIRE"}]})");
    struct Case {
        const char* behaviour;
        std::vector<std::string> lines;
        // Through the video, or by hand after it failed.
        bool won;
    };
    const Case cases[] = {
        {"normal", {"adShown", "adRewarded", "adClosed", "levelWon"}, true},
        {"closeBeforeReward", {"adShown", "adClosed", "adRewarded", "levelWon"}, true},
        {"doubleReward", {"adShown", "adRewarded", "adRewarded", "adClosed", "levelWon"}, true},
        {"neverClose", {"adShown", "adRewarded", "adClosed", "levelWon"}, true},
        {"failDisplay", {"adDisplayFailed", "levelWon"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        ProgramRun run = runProgram(
            {"--headless", "--scene", "ALevel8", "--hand", "FIRE", "--pref", "smallLevel_ICE=2",
             "--pref", "current_level=3", "--script",
             dir.path() + (c.won ? "/skip.json" : "/fail.json"), "--frames", "1800"},
            Start{true,
                  "",
                  {std::string("GLINTMOOR_ADS_SDK_BEHAVIOUR=") + c.behaviour,
                   "GLINTMOOR_ADS_SDK_AUTOCLOSESECONDS=-1", "GLINTMOOR_ADS_CLOSETIMEOUTSECONDS=12"},
                  ""});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        std::vector<std::string> seen;
        bool closeNotified = true;
        for (const auto& line : run.lines) {
            const std::string event = line["event"];
            if (event.starts_with("ad") || event == "levelWon") {
                seen.push_back(event);
            }
            if (event == "adClosed") {
                closeNotified = line["notified"];
            }
        }
        EXPECT_EQ(seen, c.lines) << run.out;
        EXPECT_EQ(closeNotified, std::string(c.behaviour) != "neverClose");
    }
}

}  // namespace
}  // namespace glintmoor
