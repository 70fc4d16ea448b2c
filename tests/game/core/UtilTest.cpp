/*
 * Checks the helpers of Util against small tables of inputs and worked results: number formatting,
 * rounding, vector turns, clock readings, touch and camera geometry, and image alpha. Helpers that
 * need no scene run as plain tests, while those working on cameras, objects or images use
 * UtilSceneTest, which supplies an engine and a fixed screen size. The virtual clock and the
 * screen size are global, so the code that sets them also puts them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/Util.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

// Compares axis by axis, so a failure tells which component is off. The tolerance leaves room for
// float rounding in the trigonometry.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(UtilTest, FormatValueCutsToOneDigitWithKAndM) {
    // Digits are cut, not rounded: 99999 is 99.999 thousand and gives "99.9K", not "100.0K". The
    // short form starts at 10000, so 9999 stays whole, and M takes over at 1000000. The last entry
    // is the largest 32-bit int.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},          {-250, "-250"},      {9999, "9999"},          {10000, "10.0K"},
        {12345, "12.3K"},  {99999, "99.9K"},    {999999, "999.9K"},      {1000000, "1.0M"},
        {1999999, "1.9M"}, {12345678, "12.3M"}, {2147483647, "2147.4M"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Util::formatValue(value), text) << value;
    }
}

TEST(UtilTest, FormatValueOfTextParsesA32BitInteger) {
    // Outer spaces and a single sign are accepted, but the rest must be digits to the end and fit
    // 32 bits. Anything else gives an empty text, including 2147483648, one past the largest
    // value.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12345", "12.3K"}, {" 42 ", "42"}, {"+7", "7"},   {"-3", "-3"},
        {"abc", ""},        {"", ""},       {"12a", ""},   {"1.5", ""},
        {"2147483648", ""}, {"+-1", ""},    {"1 000", ""}, {"-", ""},
    };
    for (const auto& [text, formatted] : cases) {
        EXPECT_EQ(Util::formatValue(text), formatted) << '"' << text << '"';
    }
}

TEST(UtilTest, RoundingTruncatesTowardZeroAfterAddingAHalf) {
    // Negative values show the rule best: -1.7 + 0.5 is -1.2, which truncates to -1, and -2.6 +
    // 0.5 is -2.1, which gives -2.
    const std::vector<std::pair<float, int>> rounded = {
        {2.5f, 3}, {2.49f, 2}, {-1.7f, -1}, {-0.5f, 0}, {-2.6f, -2}, {0.0f, 0},
    };
    for (const auto& [value, expected] : rounded) {
        EXPECT_EQ(Util::RoundToInt(value), expected) << value;
    }
    // In hundredths, 1.234 is 123.4 and drops to 123, while 1.235 is 123.5 and goes up to 124.
    EXPECT_FLOAT_EQ(Util::keep2Point(1.234f), 1.23f);
    EXPECT_FLOAT_EQ(Util::keep2Point(1.235f), 1.24f);
    EXPECT_FLOAT_EQ(Util::keep2Point(7.0f), 7.0f);
}

TEST(UtilTest, RotateVectorTurnsInThePlaneAndDropsZ) {
    // Positive angles turn counterclockwise, x towards y. The z of 5 comes out as 0.
    expectNear(Util::rotateVector({1.0f, 0.0f, 5.0f}, 90.0f), {0.0f, 1.0f, 0.0f});
    expectNear(Util::rotateVector({1.0f, 2.0f, 0.0f}, 180.0f), {-1.0f, -2.0f, 0.0f});
    expectNear(Util::rotateVector({0.0f, 3.0f, 0.0f}, -90.0f), {3.0f, 0.0f, 0.0f});
}

TEST(UtilTest, ClockReadingsAreLocalExceptUtc) {
    // 2026-01-01 15:59:59.250 UTC, 23:59:59.250 local at UTC+8.
    const double utc = 1767283199.25;
    const std::int64_t offset = 8 * 3600;
    Clock::useVirtual(utc, offset);
    EXPECT_EQ(Util::GetCurrentTimeUtc(), 1767283199);
    EXPECT_EQ(Util::GetCurrentTime(), 1767283199 + offset);
    // The milliseconds keep the quarter second that the whole-second readings above drop.
    EXPECT_EQ(Util::GetCurrentTimeInMills(), (1767283199 + offset) * 1000LL + 250);
    EXPECT_DOUBLE_EQ(Util::GetCurrentTimeInDouble(), utc + static_cast<double>(offset));

    const int day = Util::GetCurrentTimeInDays();
    // The local second is 1767311999, one short of 20455 full days of 86400 seconds, so the day is
    // 20454.
    EXPECT_EQ(day, (1767283199 + offset) / 86400);
    // Local midnight: a new day, while the UTC date is still the same.
    Clock::advanceVirtual(0.75);
    EXPECT_EQ(Util::GetCurrentTimeInDays(), day + 1);
    // UTC midnight (08:00 local) is no day change.
    Clock::advanceVirtual(8 * 3600.0 - 1.0);
    EXPECT_EQ(Util::GetCurrentTimeInDays(), day + 1);
    // This steps from 23:59:59 to 00:00:01 UTC, so a day count taken from UTC would change here.
    Clock::advanceVirtual(2.0);
    EXPECT_EQ(Util::GetCurrentTimeInDays(), day + 1);
    // Later tests would otherwise go on reading the virtual time.
    Clock::useSystem();
}

// Fixture for helpers that need a scene. The portrait screen of 450 by 800 fixes the aspect at
// 0.5625, on which the expected widths below rest.
class UtilSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::setSize(450, 800); }
    void TearDown() override { Screen::resetSize(); }

    // The tag is what makes this the main camera; the object's name alone would not do. The
    // returned camera belongs to its object.
    Camera* addMainCamera(glm::vec3 position) {
        GameObject* object = GameObject::create("Main Camera");
        object->setTag("MainCamera");
        object->transform().setPosition(position);
        return object->addComponent<Camera>();
    }

    Engine engine;
};

TEST_F(UtilSceneTest, TouchPosIsThePointOfThePlaneUnderTheFinger) {
    addMainCamera({0.0f, 0.0f, -10.0f});
    // The middle of the screen looks straight along z and meets the plane at the origin.
    expectNear(Util::getTouchPos({225.0f, 400.0f}, 0.0f), {0.0f, 0.0f, 0.0f});

    // The lower-left corner, 10 units away through a 60 degree field at aspect 450/800.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    // About 5.77 up and 3.25 across at distance 10. The plane at z = 5 is 15 away from the camera,
    // hence the factor 1.5 below.
    const float halfWidth = halfHeight * 450.0f / 800.0f;
    expectNear(Util::getTouchPos({0.0f, 0.0f}, 0.0f), {-halfWidth, -halfHeight, 0.0f});
    // A plane further away meets the same ray further out.
    expectNear(Util::getTouchPos({450.0f, 800.0f}, 5.0f),
               {halfWidth * 1.5f, halfHeight * 1.5f, 5.0f});
}

TEST_F(UtilSceneTest, WithoutMainCameraTouchPosIsZeroAndRectStays) {
    // A camera is present but has no tag, so the lookup must still come back empty.
    GameObject::create("Untagged")->addComponent<Camera>();
    // The shared rectangle gets distinct values first, so that a result left untouched can be told
    // from a zeroed one.
    Util::rect() = Rect{1.0f, 2.0f, 3.0f, 4.0f};
    LogCapture log;
    expectNear(Util::getTouchPos({10.0f, 10.0f}, 0.0f), {0.0f, 0.0f, 0.0f});
    Rect r = Util::getCameraRect(0.5f, 0.5f);
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.height, 4.0f);
    EXPECT_EQ(log.lines.size(), 2u) << log.joined();
}

TEST_F(UtilSceneTest, CameraRectSpansTheScreenPlusOffsets) {
    Camera* camera = addMainCamera({1.0f, 2.0f, -10.0f});
    // The orthographic size is half the view's height: 4 gives 8 units high and 4.5 wide. Each
    // offset is added on both sides, so the rectangle starts at (-1.75, -3) and measures 5.5 by
    // 10.
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    Rect r = Util::getCameraRect(0.5f, 1.0f);
    const float halfWidth = 4.0f * 450.0f / 800.0f;
    EXPECT_NEAR(r.x, 1.0f - halfWidth - 0.5f, 1e-5f);
    EXPECT_NEAR(r.y, 2.0f - 4.0f - 1.0f, 1e-5f);
    EXPECT_NEAR(r.width, 2.0f * halfWidth + 1.0f, 1e-5f);
    EXPECT_NEAR(r.height, 8.0f + 2.0f, 1e-5f);
    // The result is also kept in the shared rectangle, the one returned when no main camera is
    // found.
    EXPECT_EQ(Util::rect().width, r.width);
}

TEST_F(UtilSceneTest, RotateObjTurnsAboutLocalZBySignedAngle) {
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
        float startZ;
        float expectedZ;
    };
    // The signed angle between the directions is added to the starting one: from (1,0) to (1,1) is
    // 45, and 30 + 45 gives 75. Length plays no part, and a zero vector leaves the object as it
    // was.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}, 0.0f, 90.0f},
        {{0, 1, 0}, {1, 0, 0}, 0.0f, -90.0f},
        {{1, 0, 0}, {1, 1, 0}, 30.0f, 75.0f},
        {{1, 0, 0}, {-1, 0, 0}, 0.0f, -180.0f},  // cross product 0: clockwise
        {{1, 0, 0}, {3, 0, 0}, 20.0f, 20.0f},
        {{0, 0, 0}, {0, 1, 0}, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* bar = GameObject::create("Bar");
        bar->transform().setLocalEulerAngles({0.0f, 0.0f, c.startZ});
        Util::rotateObj(*bar, c.from, c.to);
        // Axes are compared instead of Euler angles because -180 and 180 are the same orientation.
        // The forward check shows that the turn stayed about z.
        glm::vec3 expectedAxis = Util::rotateVector({1.0f, 0.0f, 0.0f}, c.expectedZ);
        expectNear(bar->transform().right(), expectedAxis);
        expectNear(bar->transform().forward(), {0.0f, 0.0f, 1.0f});
    }
}

TEST_F(UtilSceneTest, SetImageAlphaKeepsTheColour) {
    Image* image = GameObject::create("Image")->addComponent<Image>();
    // Each channel has its own value, so a swapped or overwritten one would show.
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    Util::setImageAlpha(*image, 0.25f);
    EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
}

}  // namespace
}  // namespace glintmoor
