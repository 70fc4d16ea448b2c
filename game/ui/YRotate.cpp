#include "game/ui/YRotate.h"

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void YRotate::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<YRotate>("YRotate"));
}

}  // namespace glintmoor
