#pragma once

#include <string>

namespace glintmoor {

// A field that names a resource ("Audio/win", "Hand/HandICE"); the loader checks it exists.
struct ResourcePath {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const ResourcePath&, const ResourcePath&) = default;
};

}  // namespace glintmoor
