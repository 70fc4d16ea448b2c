#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Rect.h"

namespace glintmoor {

class GameObject;
class Image;

// Small shared helpers: clock readings in the units the saved game uses, number formatting for
// coin counts, rounding, and a little 2D and camera geometry.
//
// The clock functions, GetCurrentTimeUtc aside, count from 1970-01-01 00:00:00 on the device's
// local clock: Unix time shifted by the UTC offset, so "days" roll over at local midnight.
class Util {
public:
    // The session's result buffer of getCameraRect, also what it returns when there is no camera.
    static Rect& rect();

    static int GetCurrentTimeUtc();
    static int GetCurrentTime();
    static int GetCurrentTimeInDays();
    static std::int64_t GetCurrentTimeInMills();
    static double GetCurrentTimeInDouble();

    // 9999 -> "9999", 12345 -> "12.3K", 1000000 -> "1.0M"; the digit after the point is cut,
    // never rounded.
    static std::string formatValue(int value);
    // The same for a text holding a 32-bit integer; any other text gives "".
    static std::string formatValue(const std::string& value);
    // The text without the blanks (space, tab, line ends, vertical tab, form feed) at either end.
    static std::string trimmed(const std::string& text);
    // value + 0.5 cut toward zero: 2.5 -> 3, -1.7 -> -1.
    static int RoundToInt(float value);
    // Two decimals, half up, cut toward zero: 1.234 -> 1.23, 1.235 -> 1.24.
    static float keep2Point(float value);

    static void setImageAlpha(Image& image, float alpha);
    // Rotates (x, y) counter-clockwise by degrees in the x-y plane; z of the result is 0.
    static glm::vec3 rotateVector(glm::vec3 org, float rotateAngle);
    // Turns the object about its local z axis by the angle from fromDir to toDir:
    // counter-clockwise when fromDir x toDir points along +z, clockwise otherwise.
    static void rotateObj(GameObject& obj, glm::vec3 fromDir, glm::vec3 toDir);
    // The world rectangle the main camera shows (at depth 0, so meaningful for an orthographic
    // camera), grown by the offsets on every side.
    static Rect getCameraRect(float widthOffset, float heightOffset);
    // The point of the plane z = depth under a screen point (a touch's), seen through the main
    // camera.
    static glm::vec3 getTouchPos(glm::vec2 screenPixels, float depth);
};

}  // namespace glintmoor
