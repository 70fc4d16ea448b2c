#include "game/services/remote/RemoteTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/remote/NetManager.h"

namespace glintmoor {

void RemoteTypes::registerAll(ComponentRegistry& registry) {
    NetManager::registerType(registry);
}

}  // namespace glintmoor
