#include "game/ui/CRotate.h"

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void CRotate::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<CRotate>("CRotate"));
}

}  // namespace glintmoor
