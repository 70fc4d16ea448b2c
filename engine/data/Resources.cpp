#include "engine/data/Resources.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/ContentLoader.h"
#include "engine/core/JsonReader.h"
#include "engine/platform/Paths.h"

namespace glintmoor {
namespace {

// Resource paths come from content and code, but they are still kept inside the content
// folder: no absolute paths, no "..".
bool isSafe(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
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
    std::filesystem::path base = std::filesystem::path(Paths::contentDir()) / path;
    std::error_code ec;
    // Pictures last: a path names a text or a template before it names a picture of the same name.
    for (const char* ext : {".txt", ".json", "", ".png"}) {
        std::filesystem::path candidate = base;
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate.string();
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
    const std::string jsonPath = path.ends_with(".json") ? path : path + ".json";
    auto text = loadText(jsonPath);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    auto doc = parseJson(*text, error);
    if (!doc) {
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
