#pragma once

#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Puts the trail (line) renderer of its object on a sorting layer and order before its first
// frame.
class TrailLayer : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    int sortingOrder = 0;
    std::string layerName = "Default";

    void start() override;
};

}  // namespace glintmoor
