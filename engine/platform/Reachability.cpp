#include "engine/platform/Reachability.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Settings.h"

namespace glintmoor {
namespace {

// /proc/net/route: "Iface Destination Gateway ..." in hex; a default route has destination 0.
bool hasIpv4DefaultRoute() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface;
        std::string destination;
        fields >> iface >> destination;
        if (iface != "lo" && destination == "00000000") {
            return true;
        }
    }
    return false;
}

// /proc/net/ipv6_route: destination (32 hex digits) and prefix length come first; the last field
// is the interface.
bool hasIpv6DefaultRoute() {
    std::ifstream routes("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string destination;
        std::string prefix;
        fields >> destination >> prefix;
        std::string field;
        std::string iface;
        while (fields >> field) {
            iface = field;
        }
        if (iface != "lo" && prefix == "00" && destination == std::string(32, '0')) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Reachability::isReachable() {
    if (Settings::instance().getBool("net.offline", false)) {
        return false;
    }
    std::ifstream probe("/proc/net/route");
    if (!probe) {
        // Not Linux: no way to ask here, so let the request find out.
        return true;
    }
    return hasIpv4DefaultRoute() || hasIpv6DefaultRoute();
}

}  // namespace glintmoor
