// The remote settings document as the network hands it over, and its round trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/core/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    Log::setEchoToStderr(false);
    auto config = RemoteConfig::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (config) {
        // What was accepted writes back to a document that reads the same.
        auto again = RemoteConfig::parse(config->toJson());
        if (!again || again->toJson() != config->toJson()) {
            __builtin_trap();
        }
    }
    return 0;
}
