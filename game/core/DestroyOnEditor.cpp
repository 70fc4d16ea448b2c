#include "game/core/DestroyOnEditor.h"

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void DestroyOnEditor::registerType(ComponentRegistry& registry) {
    registry.add<DestroyOnEditor>("DestroyOnEditor");
}

}  // namespace glintmoor
