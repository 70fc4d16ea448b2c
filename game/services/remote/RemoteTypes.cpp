/*
 * Registers the download component under the name "NetManager"; registerAll is the entry point and
 * passes the caller's registry on.
 */
#include "game/services/remote/RemoteTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/remote/NetManager.h"

namespace glintmoor {

void NetManager::registerType(ComponentRegistry& registry) {
    registry.add<NetManager>("NetManager");
}

void RemoteTypes::registerAll(ComponentRegistry& registry) {
    NetManager::registerType(registry);
}

}  // namespace glintmoor
