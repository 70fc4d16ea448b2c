/*
 * Maps a state's running time into the clip and samples curves between their keys.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace glintmoor {

AnimValue AnimationClip::Curve::sample(float time) const {
    // These two early returns also ensure that the search below finds a key with another before
    // it.
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (step || typeOf(a.value) == AnimValueType::Bool) {
        return a.value;
    }
    float span = b.time - a.time;
    // With keys at 1 and 3, time 1.5 blends at 0.25.
    return blend(a.value, b.value, span > 0.0f ? (time - a.time) / span : 1.0f);
}

float AnimationClip::clipTime(float stateTime) const {
    // The length test avoids fmod by zero, which gives NaN.
    if (loop && length > 0.0f) {
        return std::fmod(stateTime, length);
    }
    return std::min(stateTime, length);
}

}  // namespace glintmoor
