#include "engine/data/Resources.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/data/ContentLoader.h"
#include "engine/platform/Paths.h"

namespace glintmoor {
namespace {

// Resource paths come from content and code, but they are still kept inside the content
// folder: no absolute paths, no "..".
bool isSafe(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool isRegularFile(const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<std::string> Resources::resolve(const std::string& path) {
    if (!isSafe(path)) {
        Log::error("resources: refusing the path \"" + path + "\"");
        return std::nullopt;
    }
    // Plain strings and stat(): every scene load resolves a few hundred paths, and building a
    // filesystem path splits it into parts each time.
    std::string base = Paths::contentDir();
    if (!base.empty() && base.back() != '/') {
        base += '/';
    }
    base += path;
    // Pictures last: a path names a text or a template before it names a picture of the same name.
    for (const char* ext : {".txt", ".json", "", ".png"}) {
        std::string candidate = base + ext;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    auto file = resolve(path);
    if (!file) {
        Log::error("resources: no text resource \"" + path + "\"");
        return std::nullopt;
    }
    auto text = readFile(*file);
    if (!text) {
        Log::error("resources: cannot read " + *file);
    }
    return text;
}

std::optional<nlohmann::json> Resources::parseJson(const std::string& text, std::string& error) {
    return JsonReader::parse(text, "", error);
}

std::optional<nlohmann::json> Resources::loadJson(const std::string& path) {
    // Spelling out the extension matters because resolve would otherwise prefer a .txt file of the
    // same name.
    const std::string jsonPath = path.ends_with(".json") ? path : path + ".json";
    auto text = loadText(jsonPath);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    auto doc = parseJson(*text, error);
    if (!doc) {
        // parseJson passes on no file name, so its error holds only the reason and the place. The
        // path is resolved again to name the file, falling back to the resource path if it no
        // longer resolves.
        Log::error("resources: " + resolve(jsonPath).value_or(jsonPath) + ": " + error);
    }
    return doc;
}

GameObject* Resources::instantiate(const std::string& path, Transform* parent) {
    return ContentLoader::instantiate(path, parent, std::nullopt);
}

GameObject* Resources::instantiate(const std::string& path, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
    return ContentLoader::instantiate(path, parent, std::make_pair(position, rotation));
}

}  // namespace glintmoor
