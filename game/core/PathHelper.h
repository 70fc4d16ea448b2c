#pragma once

#include <string>

namespace glintmoor {

// Where the remote settings cache lives: under the data directory, which the game owns.
class PathHelper {
public:
    static const std::string& CACHE_ROOT_DIRECTORY();
    static const std::string& CACHE_DATA_DIRECTORY();
    static const std::string& CACHE_REMOTE_CONFIG_FILE();
    // Never written; removed by FileHelper::DeleteRemoteConfigCacheFile with the other.
    static const std::string& CACHE_WEAPON_REMOTE_CONFIG_FILE();

    // Computes the names again (tests move the data directory between runs; the game never
    // does within one).
    static void reset();
};

}  // namespace glintmoor
