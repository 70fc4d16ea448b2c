#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/platform/Input.h"
#include "game/core/LevelManager.h"
#include "game/core/RemoteConfig.h"
#include "game/hands/Hand.h"
#include "game/scenes/GameController.h"
#include "game/setup/GameSetup.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/EventAnalyticsSdk.h"
#include "sdk/ProgressionAnalyticsSdk.h"
#include "sdk/Vibrator.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {

// A hand that counts the touches the controller forwards to it.
class ProbeHand : public Hand {
public:
    int downs = 0;
    int drags = 0;
    int ups = 0;
    void onPointerDown(const PointerEvent& touch) override {
        Hand::onPointerDown(touch);
        ++downs;
    }
    void onDrag(const PointerEvent& touch) override {
        Hand::onDrag(touch);
        ++drags;
    }
    void onPointerUp(const PointerEvent& touch) override {
        Hand::onPointerUp(touch);
        ++ups;
    }
};

class ProbeMoveHand : public ProbeHand {
public:
    bool isMoveHand() const override { return true; }
};

// The game's content with a few files of the test's own laid over it: a folder that mirrors
// content/ through links, in which a test may add or replace files. The hand templates are the
// test's (probe hands with a material swap, an animator and sounds), so scenario tests of the
// level framework do not depend on the hand powers.
class ContentOverlay {
public:
    ContentOverlay() {
        root_ = (std::filesystem::temp_directory_path() / "glintmoor-overlay-XXXXXX").string();
        if (mkdtemp(root_.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        mirror(GLINTMOOR_SOURCE_CONTENT_DIR, root_);
        writeTestHands();
        // The level lists of the fixture name these; they are the test scenes under level names.
        for (const char* level : {"ALevel11", "ALevel12", "ALevel21", "ALevel22"}) {
            link("scenes/TestLevel.json", std::string("scenes/") + level + ".json");
        }
        link("scenes/ABonusTest.json", "scenes/ABonus1.json");
    }
    ~ContentOverlay() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentOverlay(const ContentOverlay&) = delete;
    ContentOverlay& operator=(const ContentOverlay&) = delete;

    const std::string& root() const { return root_; }

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(root_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::remove(file);
        std::ofstream(file, std::ios::binary) << text;
    }

    void remove(const std::string& relative) const {
        std::filesystem::remove(std::filesystem::path(root_) / relative);
    }

    void link(const std::string& existing, const std::string& relative) const {
        std::filesystem::path file = std::filesystem::path(root_) / relative;
        std::filesystem::remove(file);
        std::filesystem::create_symlink(std::filesystem::path(root_) / existing, file);
    }

    // A short silent 16-bit mono clip.
    void writeWav(const std::string& relative, float seconds = 0.25f) const {
        const std::uint32_t rate = 8000;
        const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
        std::string bytes;
        auto u32 = [&bytes](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&bytes](std::uint16_t v) {
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        };
        bytes += "RIFF";
        u32(36 + frames * 2);
        bytes += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        bytes += "data";
        u32(frames * 2);
        bytes.append(frames * 2, '\0');
        write(relative, bytes);
    }

private:
    // Real folders, linked files, so that a test's file can take the place of one of them.
    static void mirror(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            auto target = to / entry.path().filename();
            if (entry.is_directory()) {
                mirror(entry.path(), target);
            } else {
                std::filesystem::create_symlink(entry.path(), target);
            }
        }
    }

    void writeTestHands() const {
        write("TestHand/idle.json", R"({"color": "#808080"})");
        write("TestHand/select.json", R"({"color": "#FFD040"})");
        write("TestHand/Arm.json", R"({
            "defaultState": "Authored",
            "states": {"Authored": {}, "Idle": {}, "Selected": {}, "Attack": {}},
            "transitions": [
                {"from": "any", "to": "Idle", "trigger": "Idle", "canTransitionToSelf": true},
                {"from": "any", "to": "Selected", "trigger": "Selected", "canTransitionToSelf": true},
                {"from": "any", "to": "Attack", "trigger": "Attack", "canTransitionToSelf": true}]})");
        writeWav("TestHand/shoot.wav", 2.0f);
        writeWav("TestHand/shootEnd.wav");
        for (const char* sound : {"handChange", "dieMan0", "dieWoman2", "bg_normal"}) {
            writeWav(std::string("Audio/") + sound + ".wav");
        }
        // The type's own arm, picked at the start, and the move arm beside it.
        const std::string arms = R"(
            {"name": "Arm", "position": [-1.5, -1, -6], "components": [
                {"type": "ProbeHand", "animator": "Arm", "renders": ["Arm"],
                 "matsIdle": ["TestHand/idle"], "matsSelect": ["TestHand/select"],
                 "shootSound": "TestHand/shoot", "shootEndSound": "TestHand/shootEnd"},
                {"type": "Animator", "controller": "TestHand/Arm"},
                {"type": "BoxCollider", "size": [1, 1, 1]},
                {"type": "MeshRenderer", "mesh": "Cube", "materials": ["TestHand/idle"]}]},
            {"name": "MoveArm", "position": [1.5, -1, -6], "components": [
                {"type": "ProbeMoveHand", "animator": "MoveArm", "renders": ["MoveArm"],
                 "matsIdle": ["TestHand/idle"], "matsSelect": ["TestHand/select"],
                 "shootSound": "TestHand/shoot", "shootEndSound": "TestHand/shootEnd"},
                {"type": "Animator", "controller": "TestHand/Arm"},
                {"type": "BoxCollider", "size": [1, 1, 1]},
                {"type": "MeshRenderer", "mesh": "Cube", "materials": ["TestHand/idle"]}]})";
        for (const char* type : {"ICE", "DRAW", "HIDE", "FIRE", "ZOOMIN"}) {
            write(std::string("Hand/Hand") + type + ".json",
                  std::string(R"({"name": "Hand)") + type +
                      R"(", "components": [{"type": "TwoHands", "defaultHand": "Arm"}],
                          "children": [)" +
                      arms + "]}");
        }
    }

    std::string root_;
};

// A fresh install playing the test levels: its own saved game, the content overlay, an engine
// set up as the game sets it up, the run state of a new process, and readers of what the game
// reported. Frames are 1/64 s, which add up exactly.
class LevelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    LevelFixture() : contentEnv_("GLINTMOOR_CONTENT_DIR", overlay.root()) {
        ComponentRegistry& registry = ComponentRegistry::instance();
        GameSetup::registerTypes();
        registry.add<ProbeHand, Hand>("ProbeHand");
        registry.add<ProbeMoveHand, Hand>("ProbeMoveHand");
        ContentLoader::clearCache();
        AudioClip::clearCache();
        EXPECT_TRUE(GameSetup::init());
        Input::reset();
        LevelManager& levels = LevelManager::Instance();
        levels.handType = HandType::ICE;
        levels.finishSmallLevelCount = 0;
        levels.theme = 1;
        levels.lastLevelIsBonus = false;
        levels.levelInfo = {{HandType::ICE, {11, 12}}, {HandType::FIRE, {21, 22}}};
        levels.bonusInfo = {{HandType::ICE, {1}}};
    }
    ~LevelFixture() override {
        Input::reset();
        ContentLoader::clearCache();
    }

    void frames(int count) { engine.runFrames(count, kFrame); }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Loads a scene now; its level start runs with the next frame.
    void loadLevel(const std::string& scene = "TestLevel") {
        // As the splash screen does at start-up; events before it would be dropped.
        if (!ProgressionAnalyticsSdk::instance().isInitializing()) {
            ProgressionAnalyticsSdk::instance().initialize();
        }
        EXPECT_TRUE(engine.scenes().loadSceneNow(scene));
    }

    // Loads a scene now and runs its first frame (the level start).
    GameController* startLevel(const std::string& scene = "TestLevel") {
        loadLevel(scene);
        frames(1);
        GameController* controller = GameController::current();
        EXPECT_NE(controller, nullptr);
        return controller;
    }

    template <class T>
    T* find(const std::string& name) {
        GameObject* object = GameObject::find(name);
        return object != nullptr ? object->getComponent<T>() : nullptr;
    }

    // Names of the analytics entries of one SDK and kind, in order.
    std::vector<std::string> analytics(const std::string& sdk, const std::string& kind) const {
        std::vector<std::string> names;
        for (const auto& entry : AnalyticsLog::instance().entries()) {
            if (entry.sdk == sdk && entry.kind == kind) {
                names.push_back(entry.name);
            }
        }
        return names;
    }
    std::vector<AnalyticsLog::Entry> entriesNamed(const std::string& name) const {
        std::vector<AnalyticsLog::Entry> out;
        for (const auto& entry : AnalyticsLog::instance().entries()) {
            if (entry.name == name) {
                out.push_back(entry);
            }
        }
        return out;
    }

    // The level reports sent so far, one line each: "app Level_Started level=TestLevel",
    // "design StartBySence level=TestLevel", "progression level001 Start".
    std::vector<std::string> reports() const {
        std::vector<std::string> lines;
        for (const auto& e : AnalyticsLog::instance().entries()) {
            if (e.sdk == EventAnalyticsSdk::kSdk && e.kind == "event" &&
                e.name.starts_with("Level_")) {
                std::string line = "app " + e.name;
                for (auto it = e.parameters.begin(); it != e.parameters.end(); ++it) {
                    line += " " + it.key() + "=" + it.value().get<std::string>();
                }
                lines.push_back(line);
            } else if (e.sdk == ProgressionAnalyticsSdk::kSdk && e.kind == "design") {
                std::string line = "design " + e.name;
                const auto& fields = e.parameters["customFields"];
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    line += " " + it.key() + "=" + it.value().get<std::string>();
                }
                lines.push_back(line);
            } else if (e.sdk == ProgressionAnalyticsSdk::kSdk && e.kind == "progression") {
                lines.push_back("progression " + e.name + " " +
                                e.parameters["status"].get<std::string>());
            }
        }
        return lines;
    }

    // The clips started on the effect channel so far, in order.
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> clips;
        for (const auto& e : engine.service<AudioMixer>().events()) {
            if (e.kind == AudioMixer::Event::Kind::Start &&
                e.channel == AudioMixer::Channel::Effects) {
                clips.push_back(e.clip);
            }
        }
        return clips;
    }

    std::vector<int> vibrations() {
        std::vector<int> out;
        for (const auto& r : Vibrator::instance().requests()) {
            out.push_back(r.milliseconds);
        }
        return out;
    }

    FreshSave save;
    ContentOverlay overlay;
    ScopedEnv contentEnv_;
    Engine engine;
};

}  // namespace glintmoor
