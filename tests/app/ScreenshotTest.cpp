#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageData.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneQuery.h"
#include "game/level_objects/Man.h"
#include "game/setup/GameSetup.h"
#include "tests/app/DrawnRun.h"
#include "tests/app/ProgramRunner.h"
#include "tests/game/core/GameTestSupport.h"

// Real frames of the built program, drawn through SDL's offscreen driver and compared with the
// golden pictures in tests/data/golden. GLINTMOOR_UPDATE_GOLDENS=1 writes the goldens instead.

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldens = fs::path(GLINTMOOR_TEST_DATA_DIR) / "golden";
const std::string kSolution =
    std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/LevelSolutions/ALevel1_ICE.json";

// The renderer is deterministic on one Mesa: the goldens are drawn again to the bit on this
// machine. The limits leave room for a little rounding of another Mesa (a channel may move this
// much on at most kMaxOff of the pixels) and nothing more: a 60x60 object is 1% of a 450x800
// frame, ten times the allowance.
constexpr int kChannelTolerance = 8;
constexpr double kMaxOff = 0.001;

std::shared_ptr<ImageData> readPicture(const std::string& file) {
    std::string error;
    std::shared_ptr<ImageData> picture = ImageData::readFile(file, error);
    EXPECT_NE(picture, nullptr) << error;
    return picture;
}

int channelDifference(glm::u8vec4 a, glm::u8vec4 b) {
    int largest = 0;
    for (int c = 0; c < 4; ++c) {
        largest = std::max(largest, std::abs(int(a[c]) - int(b[c])));
    }
    return largest;
}

// How two pictures differ over [x0, x1) x [y0, y1) (rows from the top): the share of pixels off
// by more than the tolerance, and the largest difference of any channel anywhere in it.
struct Difference {
    double share = 0.0;
    int largest = 0;
    int changed = 0;  // pixels that differ at all
};

// `marks` (same size), when given, becomes a difference picture: the expected picture dimmed,
// pixels off beyond the tolerance in red, smaller differences in yellow.
Difference difference(const ImageData& a, const ImageData& b, int x0, int y0, int x1, int y1,
                      ImageData* marks = nullptr) {
    Difference d;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, a.width());
    y1 = std::min(y1, a.height());
    if (x1 <= x0 || y1 <= y0) {
        return d;
    }
    int off = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int delta = channelDifference(a.pixel(x, y), b.pixel(x, y));
            d.largest = std::max(d.largest, delta);
            d.changed += delta > 0;
            off += delta > kChannelTolerance;
            if (marks != nullptr) {
                glm::u8vec4 p = b.pixel(x, y);
                glm::u8vec4 mark = delta > kChannelTolerance ? glm::u8vec4(255, 0, 0, 255)
                                   : delta > 0               ? glm::u8vec4(255, 255, 0, 255)
                                               : glm::u8vec4(p.r / 4, p.g / 4, p.b / 4, 255);
                marks->setPixel(x, y, mark);
            }
        }
    }
    d.share = static_cast<double>(off) / (static_cast<double>(x1 - x0) * (y1 - y0));
    return d;
}

bool withinLimits(const Difference& d) {
    return d.share <= kMaxOff;
}

double offShare(const ImageData& a, const ImageData& b, int x0, int y0, int x1, int y1) {
    return difference(a, b, x0, y0, x1, y1).share;
}

std::string refreshCommand() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return "GLINTMOOR_UPDATE_GOLDENS=1 " + (ec ? std::string("glintmoor_tests") : self.string()) +
           " --gtest_filter='ScreenshotTest.*'";
}

std::string describe(const Difference& d) {
    return std::to_string(d.changed) + " pixels changed, " + std::to_string(d.share * 100.0) +
           "% by more than " + std::to_string(kChannelTolerance) + ", largest channel difference " +
           std::to_string(d.largest);
}

// Writes the difference picture of `actual` against `expected` beside the kept pictures and
// returns its path.
std::string writeDifference(const ImageData& actual, const ImageData& expected,
                            const std::string& name, Difference& d) {
    const fs::path kept = kBuildDir / "screenshots";
    fs::create_directories(kept);
    ImageData marks = actual;
    d = difference(actual, expected, 0, 0, actual.width(), actual.height(), &marks);
    std::string ignored;
    actual.writePng((kept / name).string(), ignored);
    const fs::path diff = kept / ("diff-" + name);
    marks.writePng(diff.string(), ignored);
    return diff.string();
}

// Compares the picture in `actualFile` with the golden `name`, or makes it the golden when asked.
// Either way a change shows: a difference picture is written and its path printed.
void expectGolden(const std::string& actualFile, const std::string& name) {
    std::shared_ptr<ImageData> actual = readPicture(actualFile);
    ASSERT_NE(actual, nullptr);
    const fs::path golden = kGoldens / name;
    const char* update = std::getenv("GLINTMOOR_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
        std::string error;
        std::shared_ptr<ImageData> old =
            fs::exists(golden) ? ImageData::readFile(golden.string(), error) : nullptr;
        if (old && old->width() == actual->width() && old->height() == actual->height()) {
            Difference d;
            const std::string diff = writeDifference(*actual, *old, name, d);
            std::cout << "[ golden   ] " << golden.string() << ": " << describe(d)
                      << (d.changed > 0 ? "; the differences: " + diff : "") << "\n";
        } else {
            std::cout << "[ golden   ] " << golden.string() << ": new, or a new size\n";
        }
        fs::create_directories(kGoldens);
        fs::copy_file(actualFile, golden, fs::copy_options::overwrite_existing);
        std::cout << "[ golden   ] wrote " << golden.string() << "\n";
        return;
    }
    ASSERT_TRUE(fs::exists(golden))
        << "no golden picture " << golden.string() << "; make it with: " << refreshCommand();
    std::shared_ptr<ImageData> expected = readPicture(golden.string());
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(actual->width(), expected->width()) << golden.string();
    ASSERT_EQ(actual->height(), expected->height()) << golden.string();
    const Difference d = difference(*actual, *expected, 0, 0, actual->width(), actual->height());
    if (d.changed == 0) {
        return;
    }
    Difference written;
    const std::string diff = writeDifference(*actual, *expected, name, written);
    // Within the limits, but not the same picture: worth a line, since on this Mesa it should be.
    std::cout << "[ golden   ] " << name << " differs from its golden: " << describe(d)
              << "; the differences: " << diff << "\n";
    EXPECT_TRUE(withinLimits(d)) << name << ": " << describe(d) << " (at most " << kMaxOff * 100.0
                                 << "% may); the picture is " << (kBuildDir / "screenshots" / name)
                                 << ", the differences in red in " << diff
                                 << "; if the change is meant, refresh the goldens: "
                                 << refreshCommand();
}

void expectShotLine(const ProgramRun& run, int frame, const std::string& file) {
    bool found = false;
    for (const auto& line : eventsOf(run, "screenshot")) {
        found = found || (line["frame"] == frame && line["file"] == file);
    }
    EXPECT_TRUE(found) << "no screenshot line of frame " << frame << " naming " << file << "\n"
                       << run.out;
}

// The renderer logs each mix of shader, blend and picture kind that it first draws outside a
// scene's warm-up: the driver builds code for it on that frame, which a player sees as a hitch.
void expectEverythingWarmedUp(const ProgramRun& run) {
    for (const auto& line : eventsOf(run, "log")) {
        const std::string message = line.value("message", "");
        EXPECT_EQ(message.find("first drawn outside a warm-up"), std::string::npos)
            << "frame " << line["frame"] << ": " << message;
    }
}

TEST(ScreenshotTest, TheLoadingScreenLooksAsItsGolden) {
    DrawnRun drawn;
    const std::string shot = drawn.file("loading.png");
    ProgramRun run = drawn.run({"--scene", "Loading", "--frames", "30", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    expectShotLine(run, 30, shot);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back()["event"], "end");
    expectGolden(shot, "loading.png");
}

TEST(ScreenshotTest, TheHomeScreenWithItsRowOfMaterialsLooksAsItsGolden) {
    DrawnRun drawn;
    const std::string shot = drawn.file("compose.png");
    // Far enough along for a full row of five, every material met, so no introduction stands
    // before the row.
    ProgramRun run =
        drawn.run({"--scene", "Compose", "--seed", "1", "--pref", "current_level=9", "--pref",
                   "totalLevelPassed=20", "--pref",
                   "sourceShowed=IRON.WOOD.RUBBER.ICE.BATTERY.POTION.FIRE.HOLE", "--pref",
                   "source_dialog_seen=1", "--frames", "30", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    expectShotLine(run, 30, shot);
    expectGolden(shot, "compose.png");
}

// The same home screen in Chinese, and the settings window opened by a tap on its gear.
TEST(ScreenshotTest, TheHomeScreenInChineseAndTheSettingsWindowLookAsTheirGoldens) {
    DrawnRun drawn;
    // Every material already met, so no introduction comes before the row.
    const std::vector<std::string> home{
        "--scene", "Compose",
        "--seed",  "1",
        "--pref",  "current_level=9",
        "--pref",  "totalLevelPassed=20",
        "--pref",  "sourceShowed=IRON.WOOD.RUBBER.ICE.BATTERY.POTION.FIRE.HOLE"};
    std::vector<std::string> chinese = home;
    const std::string chineseShot = drawn.file("compose_chinese.png");
    for (const char* arg :
         {"--pref", "Localization_lan=Chinese", "--frames", "30", "--screenshot"}) {
        chinese.push_back(arg);
    }
    chinese.push_back(chineseShot);
    ProgramRun a = drawn.run(chinese);
    ASSERT_EQ(a.exitCode, 0) << a.out << a.err;
    expectGolden(chineseShot, "compose_chinese.png");

    std::vector<std::string> settings = home;
    const std::string settingsShot = drawn.file("settings.png");
    const std::string tapGear =
        std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/../tools/screenshots/open-settings.json";
    for (const std::string& arg : {std::string("--script"), tapGear, std::string("--frames"),
                                   std::string("60"), std::string("--screenshot")}) {
        settings.push_back(arg);
    }
    settings.push_back(settingsShot);
    ProgramRun b = drawn.run(settings);
    ASSERT_EQ(b.exitCode, 0) << b.out << b.err;
    ASSERT_EQ(eventsOf(b, "dialogShown").size(), 1u) << b.out;
    EXPECT_EQ(eventsOf(b, "dialogShown")[0]["type"], "setting");
    expectEverythingWarmedUp(b);
    expectGolden(settingsShot, "settings.png");
}

// The skins entrance tapped on the home screen: the first page of the shop, a few brushes bought
// besides the first, worn, with enough coins for a random one.
TEST(ScreenshotTest, TheBrushDialogLooksAsItsGolden) {
    DrawnRun drawn;
    const std::string shot = drawn.file("brush.png");
    drawn.dir.write(
        "skins.json",
        R"({"space": "screen", "touches": [{"time": 0.5, "tap": "Menu/SkinEntrance"}]})");
    ProgramRun run = drawn.run({"--scene", "Compose", "--seed", "1", "--pref", "coin=1200",
                                "--pref", "unlockedBrushes=1.2.4.9.18", "--script",
                                drawn.file("skins.json"), "--screenshot-at", "90:" + shot});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_EQ(eventsOf(run, "dialogShown").size(), 1u) << run.out;
    EXPECT_EQ(eventsOf(run, "dialogShown")[0]["type"], "Brush");
    expectEverythingWarmedUp(run);
    expectShotLine(run, 90, shot);
    expectGolden(shot, "brush_dialog.png");
}

TEST(ScreenshotTest, ALevelDrawsTheSamePictureEveryRunAndLooksAsItsGolden) {
    DrawnRun drawn;
    const std::vector<std::string> args{"--scene", "ALevel1",  "--hand", "ICE",         "--seed",
                                        "1",       "--frames", "60",     "--screenshot"};
    std::vector<std::string> first = args;
    first.push_back(drawn.file("first.png"));
    std::vector<std::string> second = args;
    second.push_back(drawn.file("second.png"));
    ProgramRun a = drawn.run(first);
    ProgramRun b = drawn.run(second);
    ASSERT_EQ(a.exitCode, 0) << a.out << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.out << b.err;
    expectShotLine(a, 60, drawn.file("first.png"));
    std::shared_ptr<ImageData> one = readPicture(drawn.file("first.png"));
    std::shared_ptr<ImageData> two = readPicture(drawn.file("second.png"));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->width(), 450);
    EXPECT_EQ(one->height(), 800);
    EXPECT_TRUE(one->pixels() == two->pixels()) << "the same run drew two different pictures";
    expectGolden(drawn.file("first.png"), "alevel1_ice.png");
}

// The bonus level won with its solution, 2.8 s into the win dialog: the meter filled a fifth,
// the pointer on its way along the multipliers, the continue button shown.
TEST(ScreenshotTest, TheWinDialogWithItsSwingingPointerLooksAsItsGolden) {
    DrawnRun drawn;
    const std::string shot = drawn.file("win.png");
    const std::string solution =
        std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/LevelSolutions/ABonus1_ICE.json";
    ProgramRun run = drawn.run({"--scene", "ABonus1", "--hand", "ICE", "--seed", "1", "--script",
                                solution, "--pref", "smallLevel_ICE=2", "--pref", "current_level=1",
                                "--screenshot-at", "470:" + shot});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::vector<int> wins;
    for (const auto& line : eventsOf(run, "dialogShown")) {
        if (line["type"] == "Win") {
            wins.push_back(line["frame"].get<int>());
        }
    }
    ASSERT_EQ(wins.size(), 1u) << run.out;
    EXPECT_LT(wins[0], 470 - 160) << "the continue button shows 2.5 s into the dialog";
    expectEverythingWarmedUp(run);
    expectShotLine(run, 470, shot);
    expectGolden(shot, "win_dialog.png");
}

// Where the man of ALevel1 stands at the start, in picture pixels (rows from the top), and how
// far half a body reaches on screen.
struct ManOnScreen {
    glm::vec2 center{0.0f};
    float reach = 0.0f;
};

ManOnScreen manOfTheFirstLevel() {
    FreshSave save;
    ManOnScreen man;
    Engine engine;
    EXPECT_TRUE(GameSetup::init());
    LevelManager::Instance().handType = HandType::ICE;
    EXPECT_TRUE(engine.scenes().loadSceneNow("ALevel1"));
    engine.runFrames(1);
    Man* found = SceneQuery::findObjectOfType<Man>();
    Camera* camera = Camera::main();
    EXPECT_NE(found, nullptr);
    EXPECT_NE(camera, nullptr);
    if (found == nullptr || camera == nullptr) {
        return man;
    }
    const glm::vec3 at = found->gameObject().transform().position();
    const glm::vec3 screen = camera->worldToScreenPoint(at);
    const glm::vec3 side = camera->worldToScreenPoint(at + glm::vec3(0.4f, 0.0f, 0.0f));
    man.center = glm::vec2(screen.x, 800.0f - screen.y);
    man.reach = std::abs(side.x - screen.x);
    return man;
}

TEST(ScreenshotTest, APressOnTheLockLetsTheManRunOffWhereHeStood) {
    DrawnRun drawn;
    // The script freezes the water at 0.5 s and opens the lock at 1.2 s (frame 72); by frame 240
    // the man is on his way to the door.
    const std::string before = drawn.file("before.png");
    const std::string after = drawn.file("after.png");
    ProgramRun run = drawn.run({"--scene", "ALevel1", "--hand", "ICE", "--seed", "1", "--script",
                                kSolution, "--screenshot-at", "60:" + before, "--screenshot-at",
                                "240:" + after, "--frames", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    expectShotLine(run, 60, before);
    expectShotLine(run, 240, after);
    auto won = eventsOf(run, "levelWon");
    ASSERT_FALSE(won.empty()) << run.out;
    EXPECT_EQ(won[0]["scene"], "ALevel1");
    EXPECT_GT(won[0]["frame"].get<int>(), 240);

    const ManOnScreen man = manOfTheFirstLevel();
    ASSERT_GT(man.reach, 2.0f);
    std::shared_ptr<ImageData> standing = readPicture(before);
    std::shared_ptr<ImageData> gone = readPicture(after);
    ASSERT_TRUE(standing && gone);
    const int r = static_cast<int>(man.reach);
    const int cx = static_cast<int>(man.center.x);
    const int cy = static_cast<int>(man.center.y);
    const double share = offShare(*standing, *gone, cx - r, cy - 2 * r, cx + r, cy + 2 * r);
    EXPECT_GT(share, 0.1) << "around (" << cx << ", " << cy << ") from the top-left, where the "
                          << "man stood, only " << share * 100.0 << "% of the pixels changed";
}

// The two powers that build and carry bodies: a bridge drawn over ALevel3's spikes, come to rest
// on both floors, and the crate of ALevel15 held in the air by the move hand, halfway down.
TEST(ScreenshotTest, ADrawnBridgeAndACarriedCrateLookAsTheirGoldens) {
    struct Case {
        std::string scene;
        std::string hand;
        std::string script;  // file name under the run's folder
        std::string touches;
        int frame;
        std::string golden;
    };
    const std::vector<Case> cases = {
        {"ALevel3", "DRAW", "bridge.json",
         R"([{"time": 0.5, "drag": [[-1.6, 0.15], [1.6, 0.15]], "duration": 0.6}])", 80,
         "alevel3_draw_bridge.png"},
        {"ALevel15", "ICE", "carry.json",
         R"([{"time": 0.5, "down": [-1.46, -5.37]}, {"time": 0.6, "up": true},
             {"time": 1.0, "drag": [[1.6, 3.4], [0.2, 3.4], [0.2, -1.6], [-1.4, -1.6]],
              "duration": 1.5}])",
         100, "alevel15_move_crate.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        DrawnRun drawn;
        drawn.dir.write(c.script, R"({"space": "plane", "touches": )" + c.touches + "}");
        const std::string shot = drawn.file("shot.png");
        ProgramRun run = drawn.run({"--scene", c.scene, "--hand", c.hand, "--seed", "1", "--pref",
                                    "smallLevel_ICE=2", "--script", drawn.file(c.script),
                                    "--screenshot-at", std::to_string(c.frame) + ":" + shot});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        expectShotLine(run, c.frame, shot);
        EXPECT_TRUE(eventsOf(run, "levelFailed").empty()) << run.out;
        expectEverythingWarmedUp(run);
        expectGolden(shot, c.golden);
    }
}

// What the limits must catch: an object of 60x60 pixels gone from a frame, wherever it was.
TEST(ScreenshotTest, AMissingSixtyPixelSquareFailsTheComparison) {
    std::shared_ptr<ImageData> golden = readPicture((kGoldens / "alevel1_ice.png").string());
    ASSERT_NE(golden, nullptr);
    EXPECT_TRUE(
        withinLimits(difference(*golden, *golden, 0, 0, golden->width(), golden->height())));
    for (glm::ivec2 corner :
         {glm::ivec2(0, 0), glm::ivec2(golden->width() / 2, golden->height() / 2),
          glm::ivec2(golden->width() - 60, golden->height() - 60)}) {
        SCOPED_TRACE(testing::Message() << "square at " << corner.x << ", " << corner.y);
        ImageData painted = *golden;
        for (int y = corner.y; y < corner.y + 60; ++y) {
            for (int x = corner.x; x < corner.x + 60; ++x) {
                glm::u8vec4 p = golden->pixel(x, y);
                painted.setPixel(x, y, glm::u8vec4(p.r ^ 0x80, p.g ^ 0x80, p.b ^ 0x80, 255));
            }
        }
        const Difference d = difference(painted, *golden, 0, 0, golden->width(), golden->height());
        EXPECT_EQ(d.changed, 3600);
        EXPECT_FALSE(withinLimits(d)) << describe(d);
    }
}

TEST(ScreenshotTest, FailuresToDrawOrWriteExitWithOneClearLine) {
    DrawnRun drawn;
    const std::string unwritable = drawn.file("no-such-folder/shot.png");
    ProgramRun write =
        drawn.run({"--scene", "Loading", "--frames", "1", "--screenshot", unwritable});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_NE(write.err.find("cannot write the screenshot " + unwritable), std::string::npos)
        << write.err;
    EXPECT_TRUE(eventsOf(write, "screenshot").empty());

    ProgramRun context =
        runProgram({"--scene", "Loading", "--frames", "1", "--screenshot", drawn.file("shot.png")},
                   Start{true, "", drawn.env("no-such-driver"), ""});
    EXPECT_EQ(context.exitCode, 1);
    EXPECT_NE(context.err.find("cannot make an offscreen OpenGL ES 3.0 context"), std::string::npos)
        << context.err;
    EXPECT_FALSE(fs::exists(drawn.file("shot.png")));
}

TEST(ScreenshotTest, ScreenshotOptionsAreCheckedBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--screenshot", "x.png"}, "--headless draws nothing"},
        {{"--screenshot"}, "--screenshot needs a picture file"},
        {{"--screenshot-at", "x.png"}, "FRAME:FILE"},
        {{"--screenshot-at", "0:x.png"}, "\"0:x.png\""},
        {{"--screenshot-at", "10:"}, "\"10:\""},
        {{"--screenshot-at", "ten:x.png"}, "\"ten:x.png\""},
        {{"--frames", "5", "--screenshot-at", "9:x.png"}, "comes after the last frame, 5"},
        {{"--script", "s.json"}, "--script needs --headless or a screenshot option"},
        {{"--until-end"}, "--until-end needs --headless or a screenshot option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ProgramRun run = runProgram(c.args, Start{false, "", {}, ""});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace glintmoor
