/*
 * Keeps boolean settings by key and a list of listeners to tell when a fetch is done. Storing or
 * clearing values tells nobody: listeners run only on notifyFetched, so values should be set
 * before it is called.
 */
#include "engine/sdk/RemoteSettingsSwitch.h"

#include <cassert>

namespace glintmoor {

// A function-local static, so values and listeners outlast any single engine.
RemoteSettingsSwitch& RemoteSettingsSwitch::instance() {
    static RemoteSettingsSwitch service;
    return service;
}

// A stored value wins even when false: with false stored, a fallback of true still returns false.
bool RemoteSettingsSwitch::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : fallback;
}

void RemoteSettingsSwitch::setValue(const std::string& key, bool value) {
    values_[key] = value;
}

void RemoteSettingsSwitch::clearValues() {
    values_.clear();
}

std::size_t RemoteSettingsSwitch::addFetchedListener(FetchedListener listener) {
    assert(listener && "a fetched listener must be callable");
    std::size_t id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void RemoteSettingsSwitch::removeFetchedListener(std::size_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void RemoteSettingsSwitch::notifyFetched() {
    // A listener may remove itself (its component destroyed) while we are telling the others.
    auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
        listener();
    }
}

}  // namespace glintmoor
