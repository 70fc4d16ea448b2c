#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

// A scene whose full-screen surface opens dialogs: a press opens Fail, every drag closes the
// current dialog, a release opens Win, all over the current one. Laid over the shipped content.
constexpr const char* kTouchScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"}]},
    {"template": "Dialogs/DialogController"},
    {"name": "OpenFail", "components": [{"type": "Button"},
        {"type": "ButtonOpenDialog", "dialogType": "Fail", "showType": "OVER_CURRENT"}]},
    {"name": "OpenWin", "components": [{"type": "Button"},
        {"type": "ButtonOpenDialog", "dialogType": "Win", "showType": "OVER_CURRENT"}]},
    {"name": "Corner", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "OpenFailButton", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
             "anchoredPosition": [-40, -60], "sizeDelta": [150, 150]},
            {"type": "Image", "color": [1, 1, 1, 1]},
            {"type": "Button", "onClick": [{"object": "OpenFail", "component": "Button",
                                            "method": "click"}]}]}]},
    {"name": "TouchArea", "components": [{"type": "TouchSurface",
        "onPointerDown": [{"object": "OpenFail", "component": "Button", "method": "click"}],
        "onDrag": [{"object": "DialogController", "component": "DialogController",
                    "method": "CloseCurrentDialog"}],
        "onPointerUp": [{"object": "OpenWin", "component": "Button", "method": "click"}]}]}
]})";

// The shipped dialogs catch every touch, as a dialog over a level must; these see-through ones
// let the surface underneath get the touches whose timing the tests follow. They are plain
// dialogs: the result dialogs' own work (paying, counting levels) is no part of the timing.
std::string seeThroughDialog(const std::string& type) {
    return R"({"name": "Dialog)" + type + R"(", "components": [
        {"type": "Canvas", "sortingOrder": 100},
        {"type": "Animator", "controller": "Dialogs/DialogAnim", "updateMode": "UnscaledTime"},
        {"type": "Dialog", "hidingAnimation": "Hide"}],
      "children": [{"name": "Panel",
        "components": [{"type": "Image", "color": [0.6, 0.16, 0.16, 0.9], "raycastTarget": false}]}]})";
}

class TouchScriptTest : public ::testing::Test {
protected:
    TouchScriptTest() {
        fs::create_directories(fs::path(dir.path()) / "content");
        const fs::path content(GLINTMOOR_SOURCE_CONTENT_DIR);
        for (const auto& entry : fs::directory_iterator(content)) {
            const fs::path name = entry.path().filename();
            if (name != "scenes" && name != "Dialogs") {
                fs::create_directory_symlink(entry.path(), fs::path(dir.path()) / "content" / name);
            }
        }
        fs::create_directories(fs::path(dir.path()) / "content" / "Dialogs");
        for (const auto& entry : fs::directory_iterator(content / "Dialogs")) {
            fs::create_symlink(entry.path(), fs::path(dir.path()) / "content" / "Dialogs" /
                                                 entry.path().filename());
        }
        for (const char* type : {"Fail", "Win"}) {
            const std::string file = std::string("content/Dialogs/Dialog") + type + ".json";
            fs::remove(fs::path(dir.path()) / file);
            dir.write(file, seeThroughDialog(type));
        }
        dir.write("content/scenes/TouchDialogs.json", kTouchScene);
        dir.write("content/Scripts/PressAndRelease.json",
                  R"({"touches": [{"time": 0.1, "down": [0, 0]}, {"time": 0.2, "up": true}]})");
    }

    // "frame type option" of every dialog shown.
    static std::vector<std::string> dialogsShown(const ProgramRun& run) {
        std::vector<std::string> shown;
        for (const auto& line : eventsOf(run, "dialogShown")) {
            shown.push_back(std::to_string(line["frame"].get<int>()) + " " +
                            line["type"].get<std::string>() + " " +
                            line["option"].get<std::string>());
        }
        return shown;
    }

    std::string script(const std::string& name, const std::string& text) {
        dir.write(name, text);
        return dir.path() + "/" + name;
    }
    ProgramRun run(const std::vector<std::string>& args) {
        return runProgram(
            args, Start{true, "", {"GLINTMOOR_CONTENT_DIR=" + dir.path() + "/content"}, ""});
    }

    TempDir dir;
};

TEST_F(TouchScriptTest, TouchesAndDragsReachTheSurfaceOnTheirFrames) {
    const std::string file = script("taps.json", R"({"touches": [
        {"time": 0.1, "down": [0, 0]},
        {"time": 0.2, "move": [1, 0]},
        {"time": 0.3, "up": true},
        {"time": 1.0, "drag": [[0, 0], [1, 0], [1, 1]], "duration": 0.05}]})");
    const std::vector<std::string> args{"--headless", "--scene", "TouchDialogs", "--script", file,
                                        "--frames",   "90",      "--seed",       "5"};
    ProgramRun first = run(args);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    for (const auto& log : eventsOf(first, "log")) {
        EXPECT_NE(log["level"], "error") << log.dump();
    }
    std::vector<std::string> shown;
    for (const auto& line : eventsOf(first, "dialogShown")) {
        shown.push_back(std::to_string(line["frame"].get<int>()) + " " +
                        line["type"].get<std::string>() + " " + line["option"].get<std::string>());
    }
    // 0.1 s is frame 6. The first move closes Fail before its show animation ends; the drag is
    // a down at frame 60, moves at 61, 62 and 63 (closing Fail, which re-shows Win, then Win),
    // and its release at 63.
    EXPECT_EQ(shown, (std::vector<std::string>{"6 Fail OVER_CURRENT", "18 Win OVER_CURRENT",
                                               "60 Fail OVER_CURRENT", "61 Win SHOW_PREVIOUS",
                                               "63 Win OVER_CURRENT"}))
        << first.out;

    ProgramRun second = run(args);
    EXPECT_EQ(first.out, second.out);
}

// Awaits hold the items after them until a printed line matches, and time them from that
// frame; an include plays a content script there; a tap on an object lands on it, not on the
// surface under the finger's last place.
TEST_F(TouchScriptTest, AwaitsIncludesAndTapsOnObjectsFollowWhatTheGamePrints) {
    const std::string file = script("await.json", R"({"touches": [
        {"await": {"event": "sceneLoaded", "scene": "TouchDialogs"}},
        {"time": 0.1, "tap": [0, 0]},
        {"await": {"event": "dialogShown", "type": "Win", "option": "OVER_CURRENT"}},
        {"time": 0.5, "include": "Scripts/PressAndRelease"},
        {"await": {"event": "dialogShown", "type": "Win", "option": "OVER_CURRENT"}},
        {"time": 1.0, "tap": "Corner/OpenFailButton"}]})");
    ProgramRun run = this->run(
        {"--headless", "--scene", "TouchDialogs", "--script", file, "--until-idle", "--seed", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The tap goes down in frame 6 (Fail) and up in 7 (Win); the include's press comes 0.5 +
    // 0.1 s after 7, in frame 43, and its release 6 frames later; the tap on the corner button,
    // a second after the release, opens Fail as it is released (frame 110), and nothing
    // reaches the surface under it (which would open Fail on the press and Win on release).
    EXPECT_EQ(dialogsShown(run),
              (std::vector<std::string>{"6 Fail OVER_CURRENT", "7 Win OVER_CURRENT",
                                        "43 Fail OVER_CURRENT", "49 Win OVER_CURRENT",
                                        "110 Fail OVER_CURRENT"}))
        << run.out;
    // Idle: three seconds after the last line that was not a log line.
    EXPECT_EQ(eventsOf(run, "end").front()["frame"], 110 + 180) << run.out;
}

TEST_F(TouchScriptTest, AScriptThatCannotBePlayedToItsEndExitsWithOne) {
    struct Case {
        const char* text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"({"touches": [{"await": {"event": "dialogShown", "type": "Brush"}},
                         {"time": 0, "tap": [0, 0]}]})",
         "still waited for {\"event\":\"dialogShown\",\"type\":\"Brush\"}"},
        {R"({"touches": [{"time": 0.1, "tap": "Corner/NoSuchButton"}]})",
         "taps \"Corner/NoSuchButton\", which is not on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramRun run = this->run({"--headless", "--scene", "TouchDialogs", "--script",
                                    script("stuck.json", c.text), "--frames", "120"});
        EXPECT_EQ(run.exitCode, 1);
        std::string errors;
        for (const auto& log : eventsOf(run, "log")) {
            if (log["level"] == "error") {
                errors += log["message"].get<std::string>() + "\n";
            }
        }
        EXPECT_NE(errors.find(c.message), std::string::npos) << run.out;
    }
}

TEST_F(TouchScriptTest, ABrokenScriptExitsWithTwoNamingTheFileAndTheItem) {
    struct Case {
        const char* text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"({"touches": [{"time": 0, "down": [0, 0]}, {"time": 1, "up": tru}]})", "line 1"},
        {R"({"touches": {}})", "\"touches\" list"},
        {R"({"space": "world", "touches": []})", "\"space\" must be"},
        {R"({"touches": [{"down": [0, 0]}]})", "touches[0]: needs a \"time\""},
        {R"({"touches": [{"time": 0, "up": true}]})", "touches[0]: the finger is not down"},
        {R"({"touches": [{"time": 0, "down": [0, 0]}, {"time": 1, "down": [1, 1]}]})",
         "touches[1]: the finger is already down"},
        {R"({"touches": [{"time": 1, "drag": [[0, 0], [1, 1]], "duration": 1},
                         {"time": 1.5, "down": [0, 0]}]})",
         "touches[1]: time 1.5 is before"},
        {R"({"touches": [{"time": 0, "drag": [[0, 0], [1, 1]]}]})", "touches[0]: a drag needs"},
        {R"({"touches": [{"time": 0, "drag": [[0, 0]], "duration": 1}]})",
         "touches[0]: \"drag\" needs"},
        {R"({"touches": [{"time": 0, "down": [0, "y"]}]})", "touches[0]: \"down\" needs"},
        {R"({"touches": [{"time": 0, "down": [0, 0], "up": true}]})",
         "touches[0]: needs exactly one"},
        {R"({"touches": [{"time": 0, "donw": [0, 0]}]})", "touches[0]: unknown key \"donw\""},
        {R"({"touches": [{"time": 0, "drag": [[0, 0], [1, 1]], "duration": 1e7}]})",
         "touches[0]: a drag needs"},
        {R"({"touches": [{"time": 0, "down": [0, 0]}, {"await": {"event": "end"}}]})",
         "touches[1]: the finger is still down"},
        {R"({"touches": [{"await": {"scene": "Compose"}}]})", "touches[0]: \"await\" needs"},
        {R"({"touches": [{"time": 0, "tap": 3}]})", "touches[0]: \"tap\" needs"},
        {R"({"options": {"seed": -1}, "touches": []})", "options: \"seed\" must be"},
        {R"({"options": {"hand": "LASER"}, "touches": []})", "options: \"hand\" must be"},
        {R"({"options": {"remote": [1]}, "touches": []})", "options: \"remote\" must be"},
        {R"({"options": {"screen": [0, 800]}, "touches": []})", "options: \"screen\" must be"},
        {R"({"touches": [{"time": 0, "key": "Escape"}]})", "touches[0]: \"key\" must be"},
        {R"({"touches": [{"include": "Scripts/None"}]})", "touches[0]: no script \"Scripts/None\""},
        {R"({"touches": [{"time": 0.05, "down": [0, 0]},
                         {"include": "Scripts/PressAndRelease"}]})",
         "touches[1]: Scripts/PressAndRelease: touches[0]: the finger is already down"},
        {R"({"touches": [{"time": 1e400, "down": [0, 0]}]})", "number out of range"},
        {R"({"touches": [{"time": 0, "down": [1e300, 0]}]})", "touches[0]: \"down\" needs"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        const std::string file = script("bad" + std::to_string(i) + ".json", cases[i].text);
        ProgramRun result = run({"--headless", "--scene", "TouchDialogs", "--script", file});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(file + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(cases[i].message), std::string::npos) << result.err;
    }
    ProgramRun missing = run({"--headless", "--script", dir.path() + "/none.json"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.json: cannot be read"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace glintmoor
