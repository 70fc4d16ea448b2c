#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"

namespace glintmoor {

// An RGBA colour with 8 bits a channel, as particles and vertices carry it.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    // Each channel clamped to 0..1 and rounded to the nearest step.
    static Color32 fromColor(const Color& c) {
        auto channel = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
    Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace glintmoor
