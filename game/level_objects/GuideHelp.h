#pragma once

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Marks the objects of a tutorial overlay; it has no behaviour of its own.
class GuideHelp : public Component {
public:
    static void registerType(ComponentRegistry& registry) { registry.add<GuideHelp>("GuideHelp"); }
};

}  // namespace glintmoor
