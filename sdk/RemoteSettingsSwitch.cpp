/*
 * Holds the delivered booleans in a map and the fetch listeners beside it. The two are not linked:
 * setting or clearing values tells nobody, so set them first and call notifyFetched() afterwards.
 */
#include "sdk/RemoteSettingsSwitch.h"

#include <cassert>

#include "engine/core/Engine.h"

namespace glintmoor {

RemoteSettingsSwitch& RemoteSettingsSwitch::instance() {
    return Engine::current().service<RemoteSettingsSwitch>();
}

bool RemoteSettingsSwitch::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    // A delivered false wins over a fallback of true; only an absent key yields the fallback.
    return it != values_.end() ? it->second : fallback;
}

void RemoteSettingsSwitch::setValue(const std::string& key, bool value) {
    values_[key] = value;
}

void RemoteSettingsSwitch::clearValues() {
    values_.clear();
}

std::size_t RemoteSettingsSwitch::addFetchedListener(FetchedListener listener) {
    return listeners_.add(std::move(listener));
}

void RemoteSettingsSwitch::removeFetchedListener(std::size_t id) {
    listeners_.remove(id);
}

void RemoteSettingsSwitch::notifyFetched() {
    listeners_.notify();
}

}  // namespace glintmoor
