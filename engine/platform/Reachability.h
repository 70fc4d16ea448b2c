#pragma once

namespace glintmoor {

// Whether the device thinks it has a network connection: on Linux, a default route through an
// interface, as the phone's connectivity service would say. Says nothing about whether a given
// host answers. The setting "net.offline" (true) forces the answer to no.
class Reachability {
public:
    static bool isReachable();
};

}  // namespace glintmoor
