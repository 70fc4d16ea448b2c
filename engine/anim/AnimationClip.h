#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimValue.h"
#include "engine/anim/AnimatableProperties.h"

namespace glintmoor {

// A keyframed animation: curves over properties of an object and its descendants, and events
// that call a function by name at a time. Read from a controller file (AnimatorController).
struct AnimationClip {
    struct Key {
        float time = 0.0f;
        AnimValue value;
    };

    struct Curve {
        // Child path from the animated object ("" for the object itself).
        std::string path;
        const AnimatableProperties::Binding* property = nullptr;
        // Holds each key's value until the next key instead of interpolating; flags always do.
        bool step = false;
        // At least one, in ascending time.
        std::vector<Key> keys;

        AnimValue sample(float time) const;
    };

    struct Event {
        float time = 0.0f;
        std::string function;
    };

    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<Curve> curves;
    // In ascending time; events at the same time keep their authored order.
    std::vector<Event> events;

    // Where in the clip a state is after `stateTime` seconds: wrapped when looping, else held at
    // the end.
    float clipTime(float stateTime) const;
};

}  // namespace glintmoor
