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
    // The file `name` names inside the data directory, with every symbolic link on the way
    // resolved; nullopt for a name that is empty, absolute, climbs out with "..", or leads out
    // of the data directory through a link (the file's own name or a folder on the way), so a
    // setting or a planted link can never make the game write elsewhere.
    static std::optional<std::string> inDataDir(const std::string& name);
    // Whether `path` (a file the game keeps in the data directory) still resolves inside it
    // once every symbolic link on the way is followed. The data directory itself may be a link.
    static bool staysInDataDir(const std::string& path);
    static bool ensureDirectory(const std::string& path);
};

}  // namespace glintmoor
