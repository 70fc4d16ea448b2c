/*
 * Starts the whole program through its command line and judges it from outside, by exit code,
 * output, error text and log file. One run has a driver that can open a window, the others have an
 * environment in which opening it must fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/DrawnRun.h"
#include "tests/app/ProgramRunner.h"

namespace glintmoor {
namespace {

TEST(WindowedGameTest, PlaysFramesInTheWindowAndEndsCleanly) {
    DrawnRun drawn;
    // The offscreen driver, named, stands in for a display; the real clock runs the frames.
    const std::string data = drawn.file("data");
    ProgramRun run =
        runProgram({"--scene", "Loading", "--frames", "20"}, Start{false, "", drawn.env(), data});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "") << "the windowed game prints no JSON lines";
    const std::string log = readFile(data + "/glintmoor.log");
    EXPECT_NE(log.find("window: 450x800 pixels on offscreen"), std::string::npos) << log;
}

TEST(WindowedGameTest, WithoutADisplayItSaysSoInOneLineAndSuggestsHeadless) {
    DrawnRun drawn;
    struct Case {
        std::string name;
        std::vector<std::string> env;
        std::string reason;
    };
    std::vector<std::string> noDisplay = drawn.env();
    // The entry already in the list goes first, so that the empty one added next is not a second
    // value for the same variable.
    std::erase_if(noDisplay, [](const std::string& e) { return e.starts_with("SDL_VIDEODRIVER"); });
    noDisplay.insert(noDisplay.end(), {"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY="});
    const std::vector<Case> cases = {
        {"no display", noDisplay, "there is no display"},
        {"an unknown driver", drawn.env("no-such-driver"), "no-such-driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = runProgram({"--frames", "5"}, Start{false, "", c.env, ""});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        // The search starts two characters from the end to step over a closing newline: "a\nb\n"
        // gives "b\n". With no earlier newline, npos + 1 wraps to 0 and the whole text is taken.
        const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
        EXPECT_NE(last.find("cannot open the game's window"), std::string::npos) << run.err;
        EXPECT_NE(last.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(last.find("--headless"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace glintmoor
