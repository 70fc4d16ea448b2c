#pragma once

#include <cstddef>
#include <string>

namespace glintmoor {

// The shipped level scene with the most objects: the frame cost that matters is the busiest
// level's. Every level and bonus scene is loaded once, the first time it is asked for.
class BusiestLevel {
public:
    struct Choice {
        std::string scene;  // empty when no level scene could be loaded
        std::size_t objects = 0;
    };
    static const Choice& find();
};

}  // namespace glintmoor
