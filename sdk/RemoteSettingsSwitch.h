#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/ListenerList.h"

namespace glintmoor {

// Stand-in for the platform's own remote-settings service: a few boolean keys that the service
// delivers, and a notification each time it has fetched them. There is no server behind it;
// tests and the debug tools set the values and announce the fetch. One per engine. Main thread
// only.
class RemoteSettingsSwitch : public EngineService {
public:
    using FetchedListener = ListenerList<>::Listener;

    static RemoteSettingsSwitch& instance();

    RemoteSettingsSwitch() = default;

    RemoteSettingsSwitch(const RemoteSettingsSwitch&) = delete;
    RemoteSettingsSwitch& operator=(const RemoteSettingsSwitch&) = delete;

    // The fallback when the service has never delivered the key.
    bool getBool(const std::string& key, bool fallback) const;
    void setValue(const std::string& key, bool value);
    // Forgets every value; the listeners stay.
    void clearValues();

    std::size_t addFetchedListener(FetchedListener listener);
    void removeFetchedListener(std::size_t id);
    // Tells every listener, in the order they were added, that fresh values are in.
    void notifyFetched();

private:
    std::map<std::string, bool> values_;
    ListenerList<> listeners_;
};

}  // namespace glintmoor
