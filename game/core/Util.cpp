/*
 * Turns clock, text and camera values into the forms the game uses. The whole-number clock
 * readings and the rounding go through truncateToward0, which pins out-of-range values instead of
 * casting them. Numbers held as text are parsed and handed to the int version of formatValue. The
 * camera functions ask for the main camera on each call and log an error when there is none;
 * getCameraRect also writes its result into the session's rectangle, so calling it changes what
 * rect() gives everyone else.
 */
#include "game/core/Util.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/GameSession.h"

namespace glintmoor {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// A float-to-int cast is undefined outside the int range; the game only ever feeds small values,
// so pinning the rare wild one to the range (and NaN to 0) is enough.
template <class Int>
Int truncateToward0(double value) {
    // NaN fails both range comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // For a 64-bit Int this rounds up to 2^63, one past the largest value; the >= test below
    // therefore also stops exactly 2^63, which the cast could not hold.
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= lo) {
        return std::numeric_limits<Int>::min();
    }
    if (value >= hi) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string Util::trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

Rect& Util::rect() {
    return GameSession::current().cameraRect;
}

int Util::GetCurrentTimeUtc() {
    return truncateToward0<int>(Clock::nowUtcSeconds());
}

int Util::GetCurrentTime() {
    return truncateToward0<int>(Clock::nowLocalSeconds());
}

int Util::GetCurrentTimeInDays() {
    return truncateToward0<int>(Clock::nowLocalSeconds() / kSecondsPerDay);
}

// Milliseconds since 1970 do not fit in 32 bits, hence the wider type.
std::int64_t Util::GetCurrentTimeInMills() {
    return truncateToward0<std::int64_t>(Clock::nowLocalSeconds() * 1000.0);
}

double Util::GetCurrentTimeInDouble() {
    return Clock::nowLocalSeconds();
}

std::string Util::formatValue(int value) {
    if (value < 10000) {
        return std::to_string(value);
    }
    // Integer division does the cutting: 12345 / 1000 is 12 and 345 / 100 is 3. Negative values
    // have already left through the first branch, printed in full.
    if (value < 1000000) {
        return std::to_string(value / 1000) + "." + std::to_string(value % 1000 / 100) + "K";
    }
    return std::to_string(value / 1000000) + "." + std::to_string(value % 1000000 / 100000) + "M";
}

std::string Util::formatValue(const std::string& value) {
    // As a C# int parse reads it: surrounding white space and one leading sign are allowed.
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && isSpace(value[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(value[end - 1])) {
        --end;
    }
    // from_chars reads a leading '-' but not a '+', so the plus is skipped by hand; without the
    // inner test "+-5" would then pass as -5.
    if (begin < end && value[begin] == '+') {
        ++begin;
        if (begin < end && value[begin] == '-') {
            return {};
        }
    }
    int parsed = 0;
    const char* first = value.data() + begin;
    const char* last = value.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, parsed);
    // An empty range, a number outside int and leftover text such as the "a" of "12a" are all
    // refused here.
    if (first == last || ec != std::errc() || ptr != last) {
        return {};
    }
    return formatValue(parsed);
}

int Util::RoundToInt(float value) {
    return truncateToward0<int>(value + 0.5f);
}

float Util::keep2Point(float value) {
    return static_cast<float>(truncateToward0<int>(value * 100.0f + 0.5f)) / 100.0f;
}

void Util::setImageAlpha(Image& image, float alpha) {
    image.color.a = alpha;
}

glm::vec3 Util::rotateVector(glm::vec3 org, float rotateAngle) {
    float radians = rotateAngle / 180.0f * 3.1415927f;
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {org.x * c - org.y * s, org.y * c + org.x * s, 0.0f};
}

void Util::rotateObj(GameObject& obj, glm::vec3 fromDir, glm::vec3 toDir) {
    float angle = 0.0f;
    float lengths = std::sqrt(glm::dot(fromDir, fromDir) * glm::dot(toDir, toDir));
    // A zero direction has no angle to anything; turning by 0 leaves the object as it was.
    if (lengths > 1e-15f) {
        // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
        float cosine = glm::clamp(glm::dot(fromDir, toDir) / lengths, -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    // acos yields only 0 to 180 degrees, so the cross product supplies the side: from (1, 0, 0) to
    // (0, -1, 0) the angle is 90, z is -1 and the turn becomes -90.
    if (glm::cross(fromDir, toDir).z <= 0.0f) {
        angle = -angle;
    }
    // Local Euler angles apply z first, so adding to z is a turn about the object's own z axis.
    Transform& t = obj.transform();
    t.setLocalRotation(t.localRotation() *
                       glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
}

Rect Util::getCameraRect(float widthOffset, float heightOffset) {
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        Log::error("vrd Util.getCameraRect: no main camera; keeping the last rectangle");
        return rect();
    }
    glm::vec3 lowerLeft = camera->screenToWorldPoint(glm::vec3(0.0f, 0.0f, 0.0f));
    glm::vec3 upperRight = camera->screenToWorldPoint(
        glm::vec3(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0.0f));
    Rect& r = rect();
    // The corner is set before the size because the size is measured from it: world edges 0 and 10
    // with an offset of 1 give x = -1 and width 11 - (-1) = 12.
    r.x = lowerLeft.x - widthOffset;
    r.y = lowerLeft.y - heightOffset;
    r.width = upperRight.x + widthOffset - r.x;
    r.height = upperRight.y + heightOffset - r.y;
    return r;
}

glm::vec3 Util::getTouchPos(glm::vec2 screenPixels, float depth) {
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        Log::error("vrd Util.getTouchPos: no main camera");
        return glm::vec3(0.0f);
    }
    Ray ray = camera->screenPointToRay(screenPixels);
    // A ray parallel to the plane never meets it; the camera looks along z in every level.
    if (ray.direction.z == 0.0f) {
        Log::error("vrd Util.getTouchPos: the camera's ray runs parallel to the plane z = depth");
        return glm::vec3(0.0f);
    }
    // The factor stretches the ray until its z equals depth: origin z -10, direction z 2 and depth
    // 0 give 5. The direction need not have unit length.
    return ray.origin + ray.direction * ((depth - ray.origin.z) / ray.direction.z);
}

}  // namespace glintmoor
