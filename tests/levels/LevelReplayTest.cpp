#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "game/core/HandType.h"
#include "game/core/LevelData.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "tests/app/ProgramRunner.h"

// Every shipped level replayed in the built program: the solution of each hand a level lists
// wins it, its naive attempt does not, the first run of a fresh game keeps its tutorial rules,
// and a replay prints the same lines every time.

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = GLINTMOOR_SOURCE_CONTENT_DIR;
const fs::path kSolutions = kContent / "LevelSolutions";
// 30 s of play; every replay is decided within a few seconds of its last touch.
constexpr const char* kFrames = "1800";

struct Level {
    std::string scene;
    std::vector<HandType> hands;
    bool bonus = false;
};

// The level list as the game reads it: normal scenes before the "==" line, bonus scenes after.
std::vector<Level> shippedLevels() {
    std::vector<Level> levels;
    std::ifstream in(kContent / "LevelConfig/levelConfig.txt");
    bool bonus = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        if (line.starts_with("==")) {
            bonus = true;
            continue;
        }
        std::string reason;
        std::optional<LevelData> data = LevelData::parse(line, reason);
        if (!data) {
            ADD_FAILURE() << "level list line \"" << line << "\": " << reason;
            continue;
        }
        levels.push_back(
            {(bonus ? "ABonus" : "ALevel") + std::to_string(data->level), data->handTypes, bonus});
    }
    return levels;
}

// A fresh game shows the ice tutorials on the first two small levels of its first run, whatever
// the hand. Only the first tutorial's own replays start from a fresh game; every other replay
// starts from the saved game of a player who has finished that first run.
enum class Save { Fresh, PastTutorials };

// The first level of a fresh game: the first number of the level order that the ice hand plays.
std::string firstTutorialScene() {
    std::set<std::string> iceScenes;
    for (const Level& level : shippedLevels()) {
        for (HandType hand : level.hands) {
            if (!level.bonus && hand == HandType::ICE) {
                iceScenes.insert(level.scene);
            }
        }
    }
    RemoteConfig defaults;
    for (int number : defaults.getLevelOrder()) {
        std::string scene = "ALevel" + std::to_string(number);
        if (iceScenes.contains(scene)) {
            return scene;
        }
    }
    return "";
}

// Writes the saved game through the game's own store code, into the replay's data folder.
void seedPastTutorials(const std::string& dataDir) {
    const char* own = std::getenv("GLINTMOOR_DATA_DIR");
    std::optional<std::string> previous = own ? std::optional<std::string>(own) : std::nullopt;
    setenv("GLINTMOOR_DATA_DIR", dataDir.c_str(), 1);
    KeyValueStore::resetShared();
    PrefManager::setSmallLevel(HandTypeName(HandType::ICE), 2);
    KeyValueStore::resetShared();
    if (previous) {
        setenv("GLINTMOOR_DATA_DIR", previous->c_str(), 1);
    } else {
        unsetenv("GLINTMOOR_DATA_DIR");
    }
}

// Runs the built program headless on `scene` with `hand`, replaying `script`, in a data folder of
// its own that starts from `save`.
ProgramRun replay(const std::string& scene, HandType hand, const std::string& script, Save save,
                  bool untilEnd = true) {
    TempDir dir;
    const std::string dataDir = dir.path() + "/data";
    fs::create_directories(dataDir);
    if (save == Save::PastTutorials) {
        seedPastTutorials(dataDir);
    }
    std::vector<std::string> args{"--headless", "--scene", scene,    "--hand", HandTypeName(hand),
                                  "--script",   script,    "--seed", "1",      "--frames",
                                  kFrames};
    if (untilEnd) {
        args.emplace_back("--until-end");
    }
    return runProgram(args, Start{true, "", {}, dataDir});
}

// The first "levelWon" or "levelFailed" of `scene`, or "" when the scene never ended.
std::string endOf(const ProgramRun& run, const std::string& scene) {
    for (const nlohmann::json& line : run.lines) {
        std::string event = line.value("event", "");
        if ((event == "levelWon" || event == "levelFailed") && line.value("scene", "") == scene) {
            return event;
        }
    }
    return "";
}

bool started(const ProgramRun& run, const std::string& scene) {
    for (const nlohmann::json& line : eventsOf(run, "levelStarted")) {
        if (line.value("scene", "") == scene) {
            return true;
        }
    }
    return false;
}

std::string solutionFile(const std::string& scene, HandType hand) {
    return (kSolutions / (scene + "_" + HandTypeName(hand) + ".json")).string();
}

std::string naiveFile(const std::string& scene) {
    return (kSolutions / (scene + "_naive.json")).string();
}

// How each level's naive attempt is played and what it must come to. Where the level's idea is a
// danger the attempt ends in a fail; where it is an obstacle the man only never reaches the door.
enum class Naive { Fails, NeverWins };
struct NaiveCase {
    std::string scene;
    HandType hand;
    Naive outcome;
};
void PrintTo(const NaiveCase& c, std::ostream* os) {
    *os << c.scene << "_naive with " << HandTypeName(c.hand);
}
const std::vector<NaiveCase>& naiveCases() {
    static const std::vector<NaiveCase> cases{
        {"ALevel1", HandType::ICE, Naive::Fails},      // freed before the pool freezes: drowns
        {"ALevel15", HandType::ICE, Naive::Fails},     // drops into the gunman's sight
        {"ALevel7", HandType::FIRE, Naive::Fails},     // jams the crate under the wall, gives up
        {"ALevel8", HandType::ZOOMIN, Naive::Fails},   // the low wall does not hide him
        {"ALevel12", HandType::FIRE, Naive::Fails},    // the armoured gunman shoots
        {"ALevel23", HandType::HIDE, Naive::Fails},    // the beam takes the companion
        {"ALevel36", HandType::HIDE, Naive::Fails},    // the armoured gunman shoots
        {"ALevel20", HandType::FIRE, Naive::Fails},    // the turret cuts the man
        {"ALevel28", HandType::ICE, Naive::Fails},     // the second pool drowns him
        {"ALevel5", HandType::FIRE, Naive::Fails},     // the blast reaches the man
        {"ALevel37", HandType::ICE, Naive::Fails},     // the lower gunman shoots
        {"ALevel33", HandType::ZOOMIN, Naive::Fails},  // the armoured gunman shoots
        {"ALevel45", HandType::FIRE, Naive::Fails},    // the blast takes the companion
        {"ALevel46", HandType::FIRE, Naive::Fails},    // the blast takes the companion
        {"ALevel44", HandType::ICE, Naive::Fails},     // the gunman shoots during the drop
        {"ALevel16", HandType::HIDE, Naive::Fails},    // the turret is still armed
        {"ALevel38", HandType::ICE, Naive::Fails},     // the gunman on his floor shoots
        {"ALevel27", HandType::HIDE, Naive::Fails},    // the man drops into the pool
        {"ALevel13", HandType::FIRE, Naive::Fails},    // the blast falls short of the gunman
        {"ALevel32", HandType::FIRE, Naive::Fails},    // the armoured gunman shoots
        {"ALevel11", HandType::HIDE, Naive::Fails},    // the turret cuts the companion
        {"ALevel14", HandType::HIDE, Naive::Fails},    // the turret is still armed
        {"ABonus1", HandType::FIRE, Naive::Fails},     // the gunman shoots over his wall
        {"ABonus2", HandType::ICE, Naive::Fails},      // the companion is frozen
        {"ALevel35", HandType::HIDE, Naive::Fails},    // his plank is hidden: spikes
        {"ALevel17", HandType::FIRE, Naive::Fails},    // the decoy is burnt: turret
        {"ALevel18", HandType::ICE, Naive::Fails},     // only the pool is frozen
        {"ALevel41", HandType::FIRE, Naive::Fails},    // lit beside the companion
        {"ALevel6", HandType::HIDE, Naive::Fails},     // the sweep takes the companion
        {"ALevel24", HandType::HIDE, Naive::Fails},    // the bridge goes too: spikes
        {"ALevel40", HandType::FIRE, Naive::Fails},    // the shield is burnt: turret
        {"ALevel9", HandType::HIDE, Naive::Fails},     // the shield is hidden: turret
        {"ALevel29", HandType::HIDE, Naive::Fails},    // an explosive lands on him
        {"ALevel43", HandType::HIDE, Naive::Fails},    // the companion takes the shot
        {"ABonus3", HandType::HIDE, Naive::Fails},     // thrown into the gunman's sight
        {"ABonus4", HandType::FIRE, Naive::Fails},     // the gunman shoots over his wall
        {"ABonus5", HandType::FIRE, Naive::Fails},     // the gunman shoots the man in the air
        // The draw hand's levels.
        {"ALevel3", HandType::DRAW, Naive::Fails},   // no bridge: the spikes
        {"ALevel26", HandType::DRAW, Naive::Fails},  // no wall: the gunman shoots
        {"ALevel42", HandType::DRAW, Naive::Fails},  // no ramp: the pool at the step
        {"ALevel31", HandType::DRAW, Naive::Fails},  // the explosive still sits: the gunman shoots
        {"ALevel10", HandType::DRAW, Naive::Fails},  // no lid: the long drop into the pool
        {"ALevel19", HandType::DRAW, Naive::Fails},  // no wall: the turret cuts the man
        {"ALevel22", HandType::DRAW, Naive::Fails},  // the spring throws him into the spikes
        {"ALevel4", HandType::DRAW, Naive::Fails},   // no wall: the armoured gunman shoots
        {"ALevel2", HandType::FIRE, Naive::Fails},   // freed first: shot on his way down
        {"ALevel21", HandType::ICE, Naive::Fails},   // freed first: shot as he runs for the spring
        {"ALevel39", HandType::FIRE, Naive::Fails},  // the explosive over the man is lit
        {"ALevel34", HandType::FIRE, Naive::Fails},  // the turret keeps its shot for the man
    };
    return cases;
}

struct SolutionCase {
    std::string scene;
    HandType hand;
    Save save;
};
void PrintTo(const SolutionCase& c, std::ostream* os) {
    *os << c.scene << "_" << HandTypeName(c.hand)
        << (c.save == Save::Fresh ? " on a fresh game" : " past the tutorials");
}

std::vector<SolutionCase> solutionCases() {
    std::vector<SolutionCase> cases;
    const std::string tutorial = firstTutorialScene();
    for (const Level& level : shippedLevels()) {
        for (HandType hand : level.hands) {
            bool fresh = level.scene == tutorial && hand == HandType::ICE;
            cases.push_back({level.scene, hand, fresh ? Save::Fresh : Save::PastTutorials});
        }
    }
    return cases;
}

TEST(LevelReplayTest, EveryListedLevelHasItsSceneSolutionsAndNaiveAttempt) {
    std::vector<Level> levels = shippedLevels();
    ASSERT_FALSE(levels.empty()) << "no level list at " << kContent / "LevelConfig";
    std::set<std::string> expected;
    std::map<HandType, int> normal;
    std::map<HandType, int> bonus;
    for (const Level& level : levels) {
        SCOPED_TRACE(level.scene);
        EXPECT_TRUE(fs::exists(kContent / "scenes" / (level.scene + ".json")));
        EXPECT_FALSE(level.hands.empty());
        for (HandType hand : level.hands) {
            expected.insert(fs::path(solutionFile(level.scene, hand)).filename().string());
            ++(level.bonus ? bonus : normal)[hand];
        }
        expected.insert(fs::path(naiveFile(level.scene)).filename().string());
        bool described = false;
        for (const NaiveCase& c : naiveCases()) {
            described = described || c.scene == level.scene;
        }
        EXPECT_TRUE(described) << "no naive attempt is described for " << level.scene;
    }
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(kSolutions)) {
        present.insert(entry.path().filename().string());
    }
    EXPECT_EQ(present, expected) << "the solutions folder and the level list disagree";
    // A hand that the composition screen or the bonus offer can give must have levels to play.
    for (HandType hand :
         {HandType::ICE, HandType::DRAW, HandType::HIDE, HandType::FIRE, HandType::ZOOMIN}) {
        EXPECT_GT(normal[hand], 0) << HandTypeName(hand) << " has no normal level";
        EXPECT_GT(bonus[hand], 0) << HandTypeName(hand) << " has no bonus level";
    }
    EXPECT_EQ(firstTutorialScene(), "ALevel1");
}

class SolutionReplayTest : public ::testing::TestWithParam<SolutionCase> {};

TEST_P(SolutionReplayTest, WinsTheLevel) {
    const SolutionCase& c = GetParam();
    ProgramRun run = replay(c.scene, c.hand, solutionFile(c.scene, c.hand), c.save);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(started(run, c.scene)) << run.out;
    EXPECT_EQ(endOf(run, c.scene), "levelWon") << run.out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolutionReplayTest, ::testing::ValuesIn(solutionCases()),
                         [](const ::testing::TestParamInfo<SolutionCase>& named) {
                             return named.param.scene + "_" + HandTypeName(named.param.hand);
                         });

class NaiveReplayTest : public ::testing::TestWithParam<NaiveCase> {};

TEST_P(NaiveReplayTest, DoesNotWinTheLevel) {
    const NaiveCase& c = GetParam();
    ProgramRun run = replay(c.scene, c.hand, naiveFile(c.scene), Save::PastTutorials);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(started(run, c.scene)) << run.out;
    EXPECT_EQ(endOf(run, c.scene), c.outcome == Naive::Fails ? "levelFailed" : "") << run.out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, NaiveReplayTest, ::testing::ValuesIn(naiveCases()),
                         [](const ::testing::TestParamInfo<NaiveCase>& named) {
                             return named.param.scene;
                         });

// The naive attempt of the first level drowns the man once the tutorials are behind; on a fresh
// game the tutorial keeps the lock shut until the water is frozen, so nothing ends at all.
TEST(LevelReplayTest, OnAFreshGameTheLockStaysUntilTheWaterIsFrozen) {
    ProgramRun run = replay("ALevel1", HandType::ICE, naiveFile("ALevel1"), Save::Fresh);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(started(run, "ALevel1")) << run.out;
    EXPECT_EQ(endOf(run, "ALevel1"), "") << run.out;
}

// A fresh game's first run: the first level's solution wins it and brings the second small
// level, where the second level's own solution, played once that scene is up, reaches nothing,
// because touches wait for the second arm to be picked.
TEST(LevelReplayTest, OnAFreshGameTheSecondSmallLevelWaitsForTheSecondArm) {
    constexpr double kSecondSceneAt = 6.0;
    nlohmann::json first = nlohmann::json::parse(readFile(solutionFile("ALevel1", HandType::ICE)));
    nlohmann::json second =
        nlohmann::json::parse(readFile(solutionFile("ALevel15", HandType::ICE)));
    nlohmann::json& touches = first["touches"];
    for (nlohmann::json touch : second["touches"]) {
        touch["time"] = touch["time"].get<double>() + kSecondSceneAt;
        touches.push_back(touch);
    }
    TempDir dir;
    dir.write("firstRun.json", first.dump());

    ProgramRun run =
        replay("ALevel1", HandType::ICE, dir.path() + "/firstRun.json", Save::Fresh, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(endOf(run, "ALevel1"), "levelWon") << run.out;
    ASSERT_TRUE(started(run, "ALevel15")) << run.out;
    EXPECT_EQ(endOf(run, "ALevel15"), "") << run.out;
    EXPECT_TRUE(eventsOf(run, "dialogShown").empty()) << run.out;
}

// The same first run, where the player does what the third tutorial shows: he picks the move arm,
// carries the crate from its shelf down between the gunman and the man's landing, and points the
// move hand at the lock.
TEST(LevelReplayTest, OnAFreshGameTheSecondSmallLevelIsWonWithTheMoveHand) {
    constexpr double kSecondSceneAt = 6.0;
    nlohmann::json run = nlohmann::json::parse(readFile(solutionFile("ALevel1", HandType::ICE)));
    // Plane points: (-1.46, -5.37) lies under the move arm's collider, seen from the camera.
    nlohmann::json second = nlohmann::json::parse(R"([
        {"time": 0.5, "down": [-1.46, -5.37]}, {"time": 0.6, "up": true},
        {"time": 1.0, "drag": [[1.6, 3.4], [0.2, 3.4], [0.2, -1.6], [-1.4, -1.6]],
         "duration": 1.5},
        {"time": 3.5, "down": [-1.65, 2.0]}, {"time": 3.6, "up": true}])");
    for (nlohmann::json touch : second) {
        touch["time"] = touch["time"].get<double>() + kSecondSceneAt;
        run["touches"].push_back(touch);
    }
    TempDir dir;
    dir.write("firstRun.json", run.dump());

    // Not until the first end: that is the first level's win.
    ProgramRun played =
        replay("ALevel1", HandType::ICE, dir.path() + "/firstRun.json", Save::Fresh, false);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(endOf(played, "ALevel1"), "levelWon") << played.out;
    ASSERT_TRUE(started(played, "ALevel15")) << played.out;
    EXPECT_EQ(endOf(played, "ALevel15"), "levelWon") << played.out;
}

TEST(LevelReplayTest, TheSameReplayPrintsTheSameLines) {
    for (const auto& [scene, hand] :
         {std::pair{"ALevel12", HandType::FIRE}, std::pair{"ALevel20", HandType::HIDE},
          // A drawn body is built at run time from hundreds of pieces.
          std::pair{"ALevel31", HandType::DRAW}}) {
        SCOPED_TRACE(scene);
        ProgramRun first = replay(scene, hand, solutionFile(scene, hand), Save::PastTutorials);
        ProgramRun second = replay(scene, hand, solutionFile(scene, hand), Save::PastTutorials);
        ASSERT_FALSE(first.lines.empty());
        EXPECT_EQ(endOf(first, scene), "levelWon");
        EXPECT_EQ(first.out, second.out);
    }
}

}  // namespace
}  // namespace glintmoor
