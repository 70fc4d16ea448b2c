/*
 * Builds the cache directory and file paths once per session and hands out references to them. The
 * accessors all go through names(), which fills the session's copy on first use.
 */
#include "game/core/PathHelper.h"

#include <optional>

#include "engine/platform/Paths.h"
#include "game/core/GameSession.h"

namespace glintmoor {
namespace {

struct Names {
    std::string root;
    std::string data;
    std::string remote;
    std::string weapon;
};

// The session keeps its parts by type: this one's type is its own.
struct CachedNames {
    std::optional<Names> names;
};

std::optional<Names>& cached() {
    return GameSession::current().part<CachedNames>().names;
}

const Names& names() {
    std::optional<Names>& n = cached();
    if (!n) {
        // Built in a local and stored when complete; each path is joined from the one before, so
        // root and data come first.
        Names made;
        made.root = Paths::dataDir();
        made.data = Paths::join(made.root, "data");
        made.remote = Paths::join(made.data, "remote.data");
        made.weapon = Paths::join(made.data, "weapon_remote.data");
        n = std::move(made);
    }
    return *n;
}

}  // namespace

const std::string& PathHelper::CACHE_ROOT_DIRECTORY() {
    return names().root;
}
const std::string& PathHelper::CACHE_DATA_DIRECTORY() {
    return names().data;
}
const std::string& PathHelper::CACHE_REMOTE_CONFIG_FILE() {
    return names().remote;
}
const std::string& PathHelper::CACHE_WEAPON_REMOTE_CONFIG_FILE() {
    return names().weapon;
}

void PathHelper::reset() {
    // Destroys the stored strings, so references obtained earlier must not be used afterwards; the
    // next accessor call asks Paths for the directory again.
    cached().reset();
}

}  // namespace glintmoor
