/*
 * Turns linear progress into eased progress with one closed formula per curve. applyEase clamps
 * its input, returns the end points directly and switches on the curve for what lies between. Both
 * bounce curves share outBounce.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glintmoor {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the Back eases: about 10% past the target.
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;

// Four parabolas of equal steepness, each shifted and raised so neighbours meet at 1. At t = 1/d
// the first gives n/d² = 1 and the second 0.25 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Keeps the ends exact: the OutElastic formula alone would give about 1.0005 at t = 1.
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InBack:
            // Goes negative early on: t = 0.5 gives about -0.088, so callers must accept values
            // outside 0 to 1.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            // Both halves meet at 0.5, where u = 1.
            float u = 2.0f * t;
            return t < 0.5f
                       ? (u * u * ((c + 1.0f) * u - c)) / 2.0f
                       : ((u - 2.0f) * (u - 2.0f) * ((c + 1.0f) * (u - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::InBounce:
            // OutBounce mirrored in time and value: t = 0.25 gives 1 - outBounce(0.75), about
            // 0.027.
            return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((10.0f * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) +
                   1.0f;
    }
    // Reached only by a value outside the enumeration, which then eases linearly.
    return t;
}

}  // namespace glintmoor
