#pragma once

#include <glm/glm.hpp>

namespace glintmoor {

// An RGBA colour, each channel 0..1. Content writes it as [r, g, b, a] or "#RRGGBB[AA]".
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    glm::vec4 toVec4() const { return {r, g, b, a}; }
    static Color fromVec4(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace glintmoor
