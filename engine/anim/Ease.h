#pragma once

namespace glintmoor {

// How a tween's progress maps onto its value over time. Back and Elastic overshoot the target
// before settling; Bounce lands on it in hops.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InElastic,
    OutElastic,
};

// The eased progress for a linear progress t in [0, 1]: 0 at 0 and 1 at 1 for every ease.
float applyEase(Ease ease, float t);

}  // namespace glintmoor
