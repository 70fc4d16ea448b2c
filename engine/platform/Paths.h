#pragma once

#include <optional>
#include <string>

namespace glintmoor {

// Where the game reads its content and writes its saved state, logs and caches.
class Paths {
public:
    // $GLINTMOOR_DATA_DIR, else $XDG_DATA_HOME/glintmoor (when absolute), else
    // ~/.local/share/glintmoor.
    // Created when missing. Read from the environment on every call so tests can redirect it.
    static std::string dataDir();
    // $XDG_CACHE_HOME/glintmoor (when absolute), else ~/.cache/glintmoor: what the game can
    // rebuild (the GL driver's compiled shaders). Created when missing.
    static std::string cacheDir();

    // $GLINTMOOR_CONTENT_DIR, else "content" beside the executable, else the source tree's.
    static std::string contentDir();

    static void setExecutablePath(const std::string& path);

    static std::string join(const std::string& a, const std::string& b);
    // The file `name` names inside the data directory; nullopt for a name that is empty,
    // absolute or climbs out with "..", so a setting can never make the game write elsewhere.
    static std::optional<std::string> inDataDir(const std::string& name);
    static bool ensureDirectory(const std::string& path);
};

}  // namespace glintmoor
