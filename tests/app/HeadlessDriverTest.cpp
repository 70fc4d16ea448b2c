/*
 * Each test starts the program through runProgram and judges it from outside, by its exit code,
 * its standard error and the JSON events it prints. eventsOf picks out the events of one kind,
 * while run.lines keeps their order, on which the checks of the last line depend. Exit code 0
 * marks a finished run, 1 a scene that does not exist, and 2 options or settings refused before a
 * scene loads. Tests that need input files, a data folder or a loader trace make a TempDir of
 * their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

TEST(HeadlessDriverTest, RunsTheSandboxToTheLastFrame) {
    ProgramRun run = runProgram({"--headless", "--scene", "Sandbox", "--frames", "600"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // A good run leaves standard error empty. What the game has to report comes out as log events
    // instead, which the loop below searches for errors.
    EXPECT_EQ(run.err, "");
    auto loaded = eventsOf(run, "sceneLoaded");
    ASSERT_EQ(loaded.size(), 1u) << run.out;
    EXPECT_EQ(loaded[0]["scene"], "Sandbox");
    EXPECT_EQ(loaded[0]["frame"], 0);
    for (const auto& log : eventsOf(run, "log")) {
        EXPECT_NE(log["level"], "error") << log.dump();
    }
    // back() on an empty vector is undefined, so the test must stop here if nothing was printed.
    ASSERT_FALSE(run.lines.empty());
    const nlohmann::json& end = run.lines.back();
    EXPECT_EQ(end["event"], "end");
    EXPECT_EQ(end["frame"], 600);
    EXPECT_EQ(end["scene"], "Sandbox");
    EXPECT_GT(end["objects"].get<int>(), 0);

    // Zero is a real frame count, not a request for no limit: the run still prints its end event,
    // at frame 0.
    ProgramRun zero = runProgram({"--headless", "--scene", "Sandbox", "--frames", "0"});
    ASSERT_EQ(zero.exitCode, 0) << zero.out;
    ASSERT_FALSE(zero.lines.empty());
    EXPECT_EQ(zero.lines.back()["event"], "end");
    EXPECT_EQ(zero.lines.back()["frame"], 0);
}

// The web client's, SDL's, the text's and the mixer's libraries, and all they pull in (Kerberos,
// LDAP, SSH, X11, Wayland, a font shaper, a synthesizer, sound servers), are opened at their
// first call. A headless run opens no window, draws no text and plays silent, so it never loads
// SDL, SDL_ttf or the mixer; offline it downloads nothing, so it never loads the web client.
TEST(HeadlessDriverTest, AHeadlessRunLoadsTheWebSdlAndMixerLibrariesOnlyWhenItUsesThem) {
    struct Case {
        bool offline;
        // Matched as substrings of the loader's trace, so a name without its full version still
        // hits. "libSDL2-2.0" does not match "libSDL2_ttf", which is why each has an entry.
        std::vector<std::string> absent;
    };
    // The online list leaves out libcurl and libgssapi_krb5, because a download opens the web
    // client and what it pulls in.
    const std::vector<Case> cases = {
        {true,
         {"libcurl", "libgssapi_krb5", "libSDL2-2.0", "libSDL2_ttf", "libharfbuzz", "libX11",
          "libpulse", "libSDL2_mixer", "libfluidsynth"}},
        {false, {"libSDL2-2.0", "libSDL2_ttf", "libX11", "libSDL2_mixer", "libfluidsynth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offline ? "offline" : "online");
        TempDir trace;
        // LD_DEBUG=files makes the dynamic loader report each library it opens. LD_DEBUG_OUTPUT
        // sends that report to files starting with "ld" in the trace folder, where it cannot mix
        // with the program's own output.
        std::vector<std::string> env{"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + trace.path() + "/ld"};
        if (c.offline) {
            env.emplace_back("GLINTMOOR_NET_OFFLINE=1");
        }
        // No --scene is given, so the run goes through the opening scenes. 130 frames must be
        // enough to reach Compose, which is checked below; a shorter run could miss a library that
        // the home screen loads.
        ProgramRun run = runProgram({"--headless", "--frames", "130"}, Start{true, "", env, ""});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        ASSERT_FALSE(eventsOf(run, "sceneLoaded").empty());
        EXPECT_EQ(eventsOf(run, "sceneLoaded").back()["scene"], "Compose") << run.out;
        std::string loads;
        // The loader adds the process id to the file name, so the test reads whatever files are
        // there instead of working out a name.
        for (const auto& entry : std::filesystem::directory_iterator(trace.path())) {
            loads += readFile(entry.path().string());
        }
        // A control for the checks below: a C++ program loads its standard library, so if that
        // name is missing the trace is empty or unread, and every "not loaded" check would pass
        // for nothing.
        ASSERT_NE(loads.find("libstdc++.so.6"), std::string::npos) << "no loader trace";
        for (const std::string& library : c.absent) {
            EXPECT_EQ(loads.find(library), std::string::npos) << library << " was loaded";
        }
        // The other half of the claim: libcurl is opened when a download needs it, so its absence
        // offline is not just a build without it.
        if (!c.offline) {
            EXPECT_NE(loads.find("libcurl"), std::string::npos) << "the download needs it";
        }
    }
}

TEST(HeadlessDriverTest, StatsComeLastWithFrameTimesSceneLoadsAndPeakMemory) {
    ProgramRun run = runProgram({"--headless", "--scene", "Sandbox", "--frames", "30", "--stats"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Guards the index below. With one line, size() - 2 would wrap round to a huge unsigned
    // number.
    ASSERT_GE(run.lines.size(), 2u);
    const nlohmann::json& stats = run.lines.back();
    EXPECT_EQ(stats["event"], "stats");
    EXPECT_EQ(run.lines[run.lines.size() - 2]["event"], "end");
    EXPECT_EQ(stats["frames"], 30);
    // Times differ between machines, so the test checks their order and not their values: a higher
    // percentile of the same frames cannot be smaller, and none can pass the maximum.
    const nlohmann::json& ms = stats["frameMs"];
    EXPECT_LE(ms["p50"].get<double>(), ms["p99"].get<double>());
    EXPECT_LE(ms["p99"].get<double>(), ms["max"].get<double>());
    // Frames count from 1, so the worst frame after the first is frame 2 at the earliest.
    EXPECT_GE(stats["worstAfterFirst"]["frame"].get<int>(), 2);
    EXPECT_GE(stats["worstInPlay"]["frame"].get<int>(), 2);
    // The worst frame in play may not be slower than the worst after the first. It would be if it
    // counted a frame that the wider figure leaves out.
    EXPECT_LE(stats["worstInPlay"]["ms"].get<double>(),
              stats["worstAfterFirst"]["ms"].get<double>());
    ASSERT_EQ(stats["sceneLoadMs"].size(), 1u);
    EXPECT_EQ(stats["sceneLoadMs"][0]["scene"], "Sandbox");
    EXPECT_EQ(stats["sceneLoadMs"][0]["frame"], 0) << "the first scene loads before frame 1";
    // A low floor that catches a peak of zero, or one given in megabytes (50 instead of 50000),
    // without pinning a number that changes from machine to machine.
    EXPECT_GT(stats["peakRssKb"].get<long>(), 1000);
}

TEST(HeadlessDriverTest, AProgramStartedByNameReadsItsOwnContentNotTheCurrentFolders) {
    // A decoy: the current folder gets a content tree of its own, whose Sandbox holds a single
    // object named "Stranger".
    TempDir cwd;
    cwd.write("content/project.json", R"({"layers": {}, "tags": []})");
    cwd.write("content/settings.json", "{}");
    cwd.write("content/scenes/Sandbox.json", R"({"objects": [{"name": "Stranger"}]})");
    ProgramRun here = runProgram({"--headless", "--scene", "Sandbox", "--frames", "1"});
    ProgramRun elsewhere = runProgram({"--headless", "--scene", "Sandbox", "--frames", "1"},
                                      Start{true, cwd.path(), {}, ""});
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.out << elsewhere.err;
    ASSERT_FALSE(elsewhere.lines.empty());
    // Compares the whole end event, object count included, so a Sandbox read from the decoy shows
    // up as a different count.
    EXPECT_EQ(elsewhere.lines.back(), here.lines.back());
}

TEST(HeadlessDriverTest, TheSameCommandPrintsTheSameLines) {
    // The seed is fixed so that random choices repeat. --stats must stay out of this list, since
    // its frame times differ from run to run.
    const std::vector<std::string> args{"--headless", "--scene", "Sandbox", "--frames",
                                        "600",        "--seed",  "7"};
    ProgramRun first = runProgram(args);
    ProgramRun second = runProgram(args);
    ASSERT_EQ(first.exitCode, 0);
    // Two empty outputs would compare equal and prove nothing.
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.exitCode, second.exitCode);
}

TEST(HeadlessDriverTest, AMissingSceneExitsWithAnErrorNamingIt) {
    ProgramRun run = runProgram({"--headless", "--scene", "NoSuchScene", "--frames", "10"});
    // The options themselves are well formed, so this is 1 and not the 2 of a refused command
    // line.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    bool named = false;
    for (const auto& log : eventsOf(run, "log")) {
        // Once true, named stays true. The level is tested first, so the message is read for error
        // events alone.
        named = named || (log["level"] == "error" && log["message"].get<std::string>().find(
                                                         "NoSuchScene") != std::string::npos);
    }
    EXPECT_TRUE(named) << run.out;
    EXPECT_TRUE(eventsOf(run, "sceneLoaded").empty());
}

TEST(HeadlessDriverTest, BadOptionsExitWithAMessageOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        // A fragment that standard error must contain, not the whole text. Where the value itself
        // is at fault it is often the quoted value, so that the user sees what was refused.
        std::string message;
    };
    // Numbers must be read to their last character: "12x" is refused, not taken as 12. An option
    // at the end of the line with no value, and one given an empty value, are errors too.
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "x"}, "\"x\""},
        {{"--headless", "--frames", "-5"}, "\"-5\""},
        {{"--headless", "--frames", "12x"}, "\"12x\""},
        {{"--headless", "--frames"}, "--frames needs"},
        {{"--headless", "--scene"}, "--scene needs"},
        {{"--headless", "--scene", ""}, "--scene needs a scene name"},
        {{"--headless", "--seed", "-1"}, "\"-1\""},
        {{"--headless", "--hand", "ice"},
         "--hand needs ICE, DRAW, HIDE, FIRE or ZOOMIN, not \"ice\""},
        {{"--headless", "--script"}, "--script needs"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless", "Sandbox"}, "\"Sandbox\""},
        {{"--headless", "--pref", "smallLevel_ICE"}, "--pref needs KEY=VALUE"},
        {{"--headless", "--pref", "=2"}, "--pref needs KEY=VALUE"},
        // Each would replace a stored number with text, or with a level that does not exist.
        {{"--headless", "--pref", "coin=abc"}, "coin=abc: coin holds a whole number from 0"},
        {{"--headless", "--pref", "coin=99999999999999999999"}, "coin holds a whole number"},
        {{"--headless", "--pref", "coin=1.5"}, "coin holds a whole number"},
        {{"--headless", "--pref", "current_level=-1"}, "current_level holds a whole number"},
        {{"--headless", "--pref", "smallLevel_ICE="}, "smallLevel_ICE holds a whole number"},
        {{"--headless", "--pref", "SoundEnable=2"}, "from 0 to 1"},
        {{"--headless", "--pref", "progressManValue=nan"}, "progressManValue holds a fraction"},
        {{"--headless", "--data-dir", ""}, "--data-dir needs a folder"},
        {{"--print-touches"}, "--print-touches needs --headless"},
    };
    for (const Case& c : cases) {
        // The last argument labels the case, so no case may have an empty argument list.
        SCOPED_TRACE(c.args.back());
        ProgramRun run = runProgram(c.args);
        EXPECT_EQ(run.exitCode, 2);
        // Standard output stays empty, so a reader of the JSON lines never meets usage text there.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    }
}

// A frame rate of 0 used to run at 60 without a word, and 1e9 made every frame a nanosecond.
TEST(HeadlessDriverTest, SettingsOutOfRangeStopTheRunWithAMessageNamingThem) {
    TempDir dir;
    const std::string fileData = dir.path() + "/file";
    // ofstream does not create folders, so the data folder has to exist before settings.json is
    // written into it.
    std::filesystem::create_directories(fileData);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program starts. The 1e9 written here must be reported as 1000000000, just as when
    // it comes from the environment.
    std::ofstream(fileData + "/settings.json") << R"({"headless.fps": 1e9})";
    struct Case {
        // Names the case in a failure, since several cases share the same arguments.
        const char* label;
        std::vector<std::string> env;
        std::string dataDir;
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<std::string> headless{"--headless", "--frames", "2"};
    // The range is checked wherever the value comes from, environment or data folder. The 0x0 case
    // runs without --headless, because there the window size matters, so it needs SDL's offscreen
    // and dummy drivers to work without a display.
    const std::vector<Case> cases = {
        {"fps 0", {"GLINTMOOR_HEADLESS_FPS=0"}, "", headless, "headless.fps must be"},
        {"fps 1e9", {"GLINTMOOR_HEADLESS_FPS=1000000000"}, "", headless, "not 1000000000"},
        {"fps 1e9 in a file", {}, fileData, headless, "not 1000000000"},
        {"fps 2.5", {"GLINTMOOR_HEADLESS_FPS=2.5"}, "", headless, "not 2.5"},
        {"a 0x0 screen",
         {"GLINTMOOR_WINDOW_WIDTH=0", "GLINTMOOR_WINDOW_HEIGHT=0", "SDL_VIDEODRIVER=offscreen",
          "SDL_AUDIODRIVER=dummy"},
         "",
         {"--frames", "2", "--screenshot", dir.path() + "/shot.png"},
         "window.width and window.height must be from 1 to 16384 pixels, not 0x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProgramRun run = runProgram(c.args, Start{true, "", c.env, c.dataDir});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(eventsOf(run, "sceneLoaded").empty()) << run.out;
    }
    // The 0x0 case asked for this picture; a refused run must stop before it writes one.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/shot.png"));
    // The counterpart: 30 is within the range and runs, so the check does not simply refuse every
    // rate set from outside.
    ProgramRun slow = runProgram(headless, Start{true, "", {"GLINTMOOR_HEADLESS_FPS=30"}, ""});
    EXPECT_EQ(slow.exitCode, 0) << slow.err;
}

TEST(HeadlessDriverTest, PrefsAreWrittenBeforeTheGameStartsAndTheLevelSeesThem) {
    // On a fresh game the first tutorial holds the level; past it, a careless tap loses it.
    const std::vector<std::string> level{
        "--headless",
        "--scene",
        "ALevel33",
        "--hand",
        "FIRE",
        "--script",
        std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/LevelSolutions/ALevel33_naive.json",
        "--frames",
        "400"};
    std::vector<std::string> past = level;
    // "note=a=b" has a second equals sign. The key ends at the first, so it is saved as "note".
    past.insert(past.end(), {"--pref", "smallLevel_ICE=2", "--pref", "note=a=b"});
    ProgramRun fresh = runProgram(level);
    ProgramRun skipped = runProgram(past);
    ASSERT_EQ(skipped.exitCode, 0) << skipped.out << skipped.err;
    std::vector<std::string> savedFirst;
    for (const auto& line : eventsOf(skipped, "saved")) {
        // Frame 0 comes before the first frame is played, so a save there was made before the
        // level could read its prefs. The keys must come in the order given on the command line.
        if (line["frame"] == 0) {
            savedFirst.push_back(line["key"]);
        }
    }
    EXPECT_EQ(savedFirst, (std::vector<std::string>{"smallLevel_ICE", "note"})) << skipped.out;
    EXPECT_TRUE(eventsOf(fresh, "levelFailed").empty()) << fresh.out;
    EXPECT_EQ(eventsOf(skipped, "levelFailed").size(), 1u) << skipped.out;
}

TEST(HeadlessDriverTest, AFreshGameComposesTheIceHandOnTheHomeScreenAndPlaysLevelOne) {
    // Holds the touch script. Its touches are in "plane" coordinates, not pixels: the two picks
    // lie 0.765 either side of the middle, so neighbouring places are 1.53 apart.
    TempDir dir;
    // A fresh game offers the glove and the ice, in the middle slot and the one to its left
    // (the pair centred, half a place either side of the middle), in either order; the home
    // screen is up at about 2 s. The run starts 4.5 s after the composition, which follows the
    // second pick by 1.2 s.
    dir.write("pick.json", R"({"space": "plane", "touches": [
        {"time": 3.0, "down": [0.765, -6.24]}, {"time": 3.1, "up": true},
        {"time": 3.4, "down": [-0.765, -6.24]}, {"time": 3.5, "up": true}]})");
    // 660 frames are 11 s at 60 a second. The level is due at about 9.2 s, frame 552, which leaves
    // some 100 frames for the cover and the load.
    ProgramRun run =
        runProgram({"--headless", "--script", dir.path() + "/pick.json", "--frames", "660"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::vector<std::string> scenes;
    // If Compose or ALevel1 never loads, its frame stays 0 and the exact scene list below fails.
    int composeFrame = 0;
    int levelFrame = 0;
    for (const auto& line : eventsOf(run, "sceneLoaded")) {
        scenes.push_back(line["scene"]);
        if (line["scene"] == "Compose") {
            composeFrame = line["frame"];
        } else if (line["scene"] == "ALevel1") {
            levelFrame = line["frame"];
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Loading", "Compose", "ALevel1"}))
        << run.out;
    // 180 is the first pick's time, 3.0 s at 60 frames a second. A home screen that came up later
    // would miss that touch.
    EXPECT_LT(composeFrame, 180) << "the picks must land on the laid-out row";
    // 3.5 s + 0.2 s flight + 1 s shake + 4.5 s, then the cover closes.
    EXPECT_GE(levelFrame, 9 * 60) << run.out;
    EXPECT_EQ(eventsOf(run, "levelStarted").size(), 1u) << run.out;
}

// The lines a harness replays the run from: each touch where it landed on its frame, the finger
// lifted where it last was, a point past the screen's edge pulled onto it, and typing that no
// field takes (the sandbox has none) printed once although it stays queued.
TEST(HeadlessDriverTest, PrintTouchesSaysWhereEachTouchLandedOnItsFrame) {
    // At 60 frames a second a time of 0.1 falls on frame 6 and 0.4 on frame 24. The tap has one
    // time but gives two touches, down on frame 24 and up on frame 25, both pulled from (-40,
    // 99999) to (0, 800).
    TempDir dir;
    dir.write("input.json", R"({"space": "screen", "touches": [
        {"time": 0.1, "down": [100, 200]}, {"time": 0.2, "move": [150, 250.5]},
        {"time": 0.3, "up": true}, {"time": 0.4, "tap": [-40, 99999]},
        {"time": 0.5, "text": "ab"}, {"time": 0.5, "key": "Backspace"},
        {"time": 0.6, "back": true}]})");
    ProgramRun run = runProgram({"--headless", "--scene", "Sandbox", "--script",
                                 dir.path() + "/input.json", "--frames", "60", "--print-touches"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::vector<std::string> printed;
    for (const auto& line : run.lines) {
        // value() gives "" for a line without an event, where indexing a const object by a missing
        // key would not be valid.
        const std::string event = line.value("event", "");
        if (event == "touch") {
            // std::to_string writes six decimals, so 250.5 becomes "250.500000" in the expected
            // list.
            printed.push_back(std::to_string(line["frame"].get<int>()) + " " +
                              line["kind"].get<std::string>() + " " +
                              std::to_string(line["x"].get<float>()) + " " +
                              std::to_string(line["y"].get<float>()));
        } else if (event == "text" || event == "key") {
            // These events keep their content under their own name: a text event has a "text"
            // field and a key event a "key" field, so one lookup serves both.
            printed.push_back(std::to_string(line["frame"].get<int>()) + " " + event + " " +
                              line[event].get<std::string>());
        } else if (event == "back") {
            printed.push_back(std::to_string(line["frame"].get<int>()) + " back");
        }
    }
    // Screen 450x800 (the headless default).
    EXPECT_EQ(printed,
              (std::vector<std::string>{
                  "6 down 100.000000 200.000000", "12 move 150.000000 250.500000",
                  "18 up 150.000000 250.500000", "24 down 0.000000 800.000000",
                  "25 up 0.000000 800.000000", "30 text ab", "30 key Backspace", "36 back"}))
        << run.out;
    // The same script without --print-touches: the touches are still played but none is printed.
    ProgramRun quiet = runProgram({"--headless", "--scene", "Sandbox", "--script",
                                   dir.path() + "/input.json", "--frames", "60"});
    EXPECT_EQ(eventsOf(quiet, "touch").size(), 0u) << "only asked for";
}

// Usage that was asked for goes to standard output with exit code 0; after a bad option it goes to
// standard error with exit code 2.
TEST(HeadlessDriverTest, HelpPrintsTheUsage) {
    ProgramRun run = runProgram({"--help"}, Start{false, "", {}, ""});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace glintmoor
