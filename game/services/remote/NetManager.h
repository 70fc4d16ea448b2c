#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Time-limited downloads for the game. Each loadUrl races a real-time timer against the request;
// whichever ends first decides, so `finish` runs exactly once, and an answer that comes after the
// timer is dropped.
class NetManager : public Component {
public:
    using Finish = std::function<void(const std::optional<std::string>& text)>;

    static void registerType(ComponentRegistry& registry);

    // Creates the surviving "NetManager" object on first use.
    static NetManager& Instance();

    // `finish` gets the body, or nullopt on a failure or after `timeout` whole seconds; it is
    // not called at all once this component has been destroyed.
    void loadUrl(const std::string& url, int timeout, Finish finish);

    void awake() override;
    void onDestroy() override;

private:
    static Routine loadRoutine(NetManager* self, std::string url, int timeout, Finish finish);
    int nextRoutine_ = 0;
};

}  // namespace glintmoor
