#include "game/ui/CRotate.h"

namespace glintmoor {

void CRotate::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<CRotate>("CRotate"));
}

}  // namespace glintmoor
