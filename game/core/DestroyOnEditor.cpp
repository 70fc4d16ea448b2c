#include "game/core/DestroyOnEditor.h"

namespace glintmoor {

void DestroyOnEditor::registerType(ComponentRegistry& registry) {
    registry.add<DestroyOnEditor>("DestroyOnEditor");
}

}  // namespace glintmoor
