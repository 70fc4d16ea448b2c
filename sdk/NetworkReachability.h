#pragma once

#include "engine/core/EngineService.h"

namespace glintmoor {

// Whether the device has a network connection. The stand-ins of the outside services are local,
// so this only says what the setting "network.reachable" (default true) or a test says.
class NetworkReachability : public EngineService {
public:
    NetworkReachability();

    static NetworkReachability& instance();

    bool isReachable() const { return reachable_; }
    void setReachable(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_ = true;
};

}  // namespace glintmoor
