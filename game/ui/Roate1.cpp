#include "game/ui/Roate1.h"

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void Roate1::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<Roate1>("Roate1"));
}

}  // namespace glintmoor
