/*
 * Works out the data, cache and content folders from environment variables read on each call, with
 * fallbacks, and tells whether a path stays inside the data folder. The data and cache getters
 * also create what they return; the content getter only names a folder. setExecutablePath fills a
 * function-local static that contentDir reads, so it has to run first for a content folder beside
 * the executable to be found. The containment checks pass both the data folder and the candidate
 * through resolveLinks before isInside compares them, so a data folder reached through a link
 * still matches.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace glintmoor {
namespace {

std::string& executablePath() {
    static std::string path;
    return path;
}

// Empty until setExecutablePath finds such a folder; contentDir then falls back to the compiled-in
// path.
std::string& contentBesideExecutable() {
    static std::string dir;
    return dir;
}

// A variable set to the empty string counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? std::string(value) : fallback;
}

// `path` made absolute with every symbolic link on it followed, those whose target does not
// exist (yet) included: a dangling link is where a write would land. nullopt for a loop.
std::optional<std::filesystem::path> resolveLinks(const std::filesystem::path& path,
                                                  int depth = 0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // Depth counts links nested in link targets, not links side by side in one path. A link that
    // points at itself stops here at depth 41.
    if (ec || depth > 40) {
        return std::nullopt;
    }
    fs::path result = absolute.root_path();
    for (const auto& part : absolute.relative_path()) {
        if (part.empty() || part == ".") {
            continue;
        }
        // The parts before this one are already resolved, so ".." climbs from the link's target:
        // with /a/l linking to /x/y, "/a/l/.." gives /x, not /a.
        if (part == "..") {
            result = result.parent_path();
            continue;
        }
        fs::path candidate = result / part;
        if (fs::is_symlink(fs::symlink_status(candidate, ec))) {
            fs::path target = fs::read_symlink(candidate, ec);
            if (ec) {
                return std::nullopt;
            }
            // A relative target starts from the folder that holds the link: /d/l linking to "b/c"
            // continues at /d/b/c, whose own links the recursion follows.
            auto resolved =
                resolveLinks(target.is_absolute() ? target : result / target, depth + 1);
            if (!resolved) {
                return std::nullopt;
            }
            result = *resolved;
        } else {
            result = std::move(candidate);
        }
    }
    return result;
}

// Both paths resolved: `path` is `base` or lies under it.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& base) {
    // Compared part by part, not as text: against /data, "/data/s" gives "s" and passes, while
    // "/data2" gives "../data2" and fails.
    const std::filesystem::path relative = path.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::string Paths::dataDir() {
    std::string dir = envOr("GLINTMOOR_DATA_DIR", "");
    if (dir.empty()) {
        // The XDG rules say a relative folder there is invalid and must be ignored.
        std::string xdg = envOr("XDG_DATA_HOME", "");
        if (!xdg.empty() && xdg.front() == '/') {
            dir = join(xdg, "glintmoor");
        } else {
            dir = join(join(envOr("HOME", "."), ".local/share"), "glintmoor");
        }
    }
    ensureDirectory(dir);
    return dir;
}

std::string Paths::cacheDir() {
    std::string xdg = envOr("XDG_CACHE_HOME", "");
    std::string dir = !xdg.empty() && xdg.front() == '/'
                          ? join(xdg, "glintmoor")
                          : join(join(envOr("HOME", "."), ".cache"), "glintmoor");
    ensureDirectory(dir);
    return dir;
}

std::string Paths::contentDir() {
    std::string dir = envOr("GLINTMOOR_CONTENT_DIR", "");
    if (!dir.empty()) {
        return dir;
    }
    return contentBesideExecutable().empty() ? std::string(GLINTMOOR_SOURCE_CONTENT_DIR)
                                             : contentBesideExecutable();
}

void Paths::setExecutablePath(const std::string& path) {
    executablePath() = path;
    // Looked for once: every resource path resolves through it, and an installation does not
    // grow a content folder while it runs.
    contentBesideExecutable().clear();
    std::error_code ec;
    if (!path.empty()) {
        auto besideExe = std::filesystem::path(path).parent_path() / "content";
        if (std::filesystem::is_directory(besideExe, ec)) {
            contentBesideExecutable() = besideExe.string();
        }
    }
}

std::string Paths::join(const std::string& a, const std::string& b) {
    // An absolute b replaces a altogether: joining "/a" and "/b" gives "/b".
    return (std::filesystem::path(a) / b).string();
}

std::optional<std::string> Paths::inDataDir(const std::string& name) {
    std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name() ||
        name.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    // Whole parts are compared, so "a..b" passes, while "x/../y" is refused even though it would
    // end up inside.
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    const auto base = resolveLinks(dataDir());
    const auto resolved = base ? resolveLinks(*base / relative) : std::nullopt;
    if (!resolved || !isInside(*resolved, *base)) {
        return std::nullopt;
    }
    return resolved->string();
}

// A relative path is taken from the working directory, not from the data folder.
bool Paths::staysInDataDir(const std::string& path) {
    const auto base = resolveLinks(dataDir());
    const auto resolved = base ? resolveLinks(path) : std::nullopt;
    return resolved && isInside(*resolved, *base);
}

bool Paths::ensureDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the path afterwards; a plain file in the way gives false.
    return std::filesystem::is_directory(path, ec);
}

}  // namespace glintmoor
