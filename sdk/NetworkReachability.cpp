/*
 * Reads the setting once, when the service is constructed; after that the flag changes only
 * through setReachable().
 */
#include "sdk/NetworkReachability.h"

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"

namespace glintmoor {

NetworkReachability::NetworkReachability()
    : reachable_(Settings::instance().getBool("network.reachable", true)) {}

NetworkReachability& NetworkReachability::instance() {
    return Engine::current().service<NetworkReachability>();
}

}  // namespace glintmoor
