#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/app/DrawnRun.h"
#include "tests/app/ProgramRunner.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

// The lines of a run that a replay must repeat: all but the log (the window logs its driver and
// sound device) and the "end" line, up to a frame.
std::vector<std::string> playLines(const std::vector<nlohmann::json>& lines,
                                   std::uint64_t lastFrame) {
    std::vector<std::string> kept;
    for (const nlohmann::json& line : lines) {
        if (line["event"] != "log" && line["event"] != "end" &&
            line["frame"].get<std::uint64_t>() <= lastFrame) {
            kept.push_back(line.dump());
        }
    }
    return kept;
}

std::vector<nlohmann::json> parseLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Pushes a finger event at a point of the play plane, seen through the running main camera, into
// SDL's queue, as a touch screen would.
void pushFinger(Uint32 type, glm::vec2 plane) {
    const glm::vec3 pixel = Camera::main()->worldToScreenPoint(glm::vec3(plane, 0.0f));
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = pixel.x / static_cast<float>(Screen::width());
    e.tfinger.y = 1.0f - pixel.y / static_cast<float>(Screen::height());
    SDL_PushEvent(&e);
}

// A person plays in the real window code (the offscreen driver, finger events pushed into SDL's
// queue): the first level solved, then, in the next level, the companion caught in the beam, so
// the fail dialog opens. The recording replays headless to
// the same lines; cut where a kill would leave it, it replays up to its last write; and its
// first level plays as a level's solution, with nothing edited.
TEST(RecordingTest, APlayInTheWindowReplaysHeadlessToTheSameLines) {
    DrawnRun drawn;
    // The window run's environment for this test only: the tests after it go on line.
    std::list<ScopedEnv> environment;
    for (const std::string& entry : drawn.env()) {
        const std::size_t equals = entry.find('=');
        environment.emplace_back(entry.substr(0, equals).c_str(), entry.substr(equals + 1));
    }
    environment.emplace_back("GLINTMOOR_DATA_DIR", drawn.file("data"));
    // The saved game opens in the run's data folder, and in the next test's folder after it.
    struct SaveReopens {
        SaveReopens() { KeyValueStore::resetShared(); }
        ~SaveReopens() { KeyValueStore::resetShared(); }
    } saveReopens;
    const std::string recording = drawn.file("play.json");
    const std::string cut = drawn.file("cut.json");
    constexpr int kFrames = 900;

    std::string error;
    std::optional<CommandLine> options =
        CommandLine::parse({"--scene", "ALevel1", "--hand", "ICE", "--pref", "smallLevel_ICE=2",
                            "--record", recording, "--frames", std::to_string(kFrames)},
                           error);
    ASSERT_TRUE(options) << error;
    WindowedGame game(*options);
    game.paced = false;
    std::ostringstream windowLines;
    game.lines = &windowLines;
    std::string scene;
    std::uint64_t sceneStart = 0;
    int scenesSeen = 0;
    std::uint64_t cutFrame = 0;
    game.beforeFrame = [&](std::uint64_t frame) {
        const std::string now = Engine::current().scenes().activeScene().name();
        if (now != scene) {
            scene = now;
            sceneStart = frame;
            ++scenesSeen;
        }
        const std::uint64_t t = frame - sceneStart;
        if (scenesSeen == 1) {
            // Freeze the pool, then remove the lock.
            if (t == 30)
                pushFinger(SDL_FINGERDOWN, {0.0f, -1.5f});
            if (t == 36)
                pushFinger(SDL_FINGERMOTION, {0.1f, -1.4f});
            if (t == 42)
                pushFinger(SDL_FINGERUP, {0.1f, -1.4f});
            if (t == 72)
                pushFinger(SDL_FINGERDOWN, {-1.55f, 0.5f});
            if (t == 78)
                pushFinger(SDL_FINGERUP, {-1.55f, 0.5f});
        } else if (scenesSeen == 2) {
            if (t == 10) {
                // What a kill now would leave: the recording as written when this scene loaded.
                fs::copy_file(recording, cut, fs::copy_options::overwrite_existing);
                cutFrame = sceneStart - 1;
            }
            if (t == 30 || t == 36) {
                // A careless beam on the companion, which fails the level.
                GameObject* companion = GameObject::find("Companion");
                ASSERT_NE(companion, nullptr) << scene;
                const glm::vec3 p = companion->transform().position();
                pushFinger(t == 30 ? SDL_FINGERDOWN : SDL_FINGERUP, {p.x, p.y + 0.8f});
            }
        }
    };
    ASSERT_EQ(game.run(), 0);
    const std::vector<nlohmann::json> played = parseLines(windowLines.str());
    ASSERT_EQ(scenesSeen, 2) << windowLines.str();
    ASSERT_FALSE(eventsOf({0, "", "", played}, "dialogShown").empty()) << windowLines.str();

    // What the run knew of the remote settings goes with it, so the replay knows the same.
    const nlohmann::json recorded = nlohmann::json::parse(readFile(recording));
    EXPECT_TRUE(recorded["options"]["remote"].is_object()) << recorded["options"].dump();
    EXPECT_EQ(recorded["options"]["remote"]["smallLevelCount"], 2);

    ProgramRun replay = runProgram({"--headless", "--script", recording, "--until-idle"});
    ASSERT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_EQ(playLines(replay.lines, kFrames), playLines(played, kFrames)) << readFile(recording);

    ASSERT_NE(cutFrame, 0u);
    ProgramRun cutReplay = runProgram({"--headless", "--script", cut, "--until-idle"});
    ASSERT_EQ(cutReplay.exitCode, 0) << cutReplay.out << cutReplay.err;
    EXPECT_EQ(playLines(cutReplay.lines, cutFrame + 1), playLines(played, cutFrame + 1));

    // Played back in the window (at its own pace, offscreen), the recording wins the first
    // level again: the store of that run holds the level passed.
    const std::string replayData = drawn.file("replay-data");
    std::vector<std::string> unpaced = drawn.env();
    unpaced.push_back("GLINTMOOR_WINDOW_PACED=false");
    ProgramRun windowed = runProgram({"--replay", recording, "--frames", "400"},
                                     Start{false, "", unpaced, replayData});
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    {
        KeyValueStore store(replayData + "/prefs.db");
        EXPECT_EQ(store.getInt("totalLevelPassed", 0), 1);
    }

    ProgramRun solution = runProgram(
        {"--headless", "--scene", "ALevel1", "--hand", "ICE", "--script", cut, "--until-end"});
    ASSERT_EQ(solution.exitCode, 0) << solution.out << solution.err;
    ASSERT_FALSE(eventsOf(solution, "levelWon").empty()) << solution.out;
    EXPECT_EQ(eventsOf(solution, "levelWon").front()["scene"], "ALevel1");
}

TEST(RecordingTest, RecordingOptionsThatCannotWorkAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--record", "a.json"}, "--record and --replay are for the window"},
        {{"--record", "a.json", "--replay", "b.json"}, "cannot be given together"},
        {{"--replay", "a.json", "--script", "b.json"}, "it takes no --script"},
        {{"--record", ""}, "--record needs a file name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // What a recording keeps applies where the command line gives nothing of its own.
    std::string error;
    std::optional<CommandLine> options =
        CommandLine::parse({"--headless", "--scene", "ALevel8", "--pref", "coin=5"}, error);
    ASSERT_TRUE(options) << error;
    TouchScript::Options recorded;
    recorded.scene = "ALevel1";
    recorded.hand = "FIRE";
    recorded.seed = 9;
    recorded.prefs = {{"coin", "1"}, {"smallLevel_ICE", "2"}};
    ASSERT_TRUE(options->takeRecorded(recorded, error)) << error;
    EXPECT_EQ(options->scene, "ALevel8");
    EXPECT_EQ(options->hand, HandType::FIRE);
    EXPECT_EQ(options->seed, 9u);
    ASSERT_EQ(options->prefs.size(), 3u);
    EXPECT_EQ(options->prefs.back().value, "5") << "the command line's pref is written last";
    recorded.hand = "LASER";
    CommandLine fresh;
    EXPECT_FALSE(fresh.takeRecorded(recorded, error));
    EXPECT_NE(error.find("\"LASER\""), std::string::npos) << error;
}

}  // namespace
}  // namespace glintmoor
