/*
 * Compares vectors axis by axis, so a failure names the component that is off, and cuts
 * four-component values down to three.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace glintmoor {

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected,
                       float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline glm::vec3 xyz(const glm::vec4& v) {
    return glm::vec3(v);
}

}  // namespace glintmoor
