#include "game/ui/YRotate.h"

namespace glintmoor {

void YRotate::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<YRotate>("YRotate"));
}

}  // namespace glintmoor
