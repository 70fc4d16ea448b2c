#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace glintmoor {

class GameObject;
class Transform;

// Content by resource path under the content folder: "LevelConfig/levelConfig" is a text file
// with any of the text extensions, "Hand/HandICE" a template (.json). Paths never leave the
// content folder.
class Resources {
public:
    // The text of "<path>.txt", "<path>.json" or "<path>" (tried in that order); nullopt, logged,
    // when there is none.
    static std::optional<std::string> loadText(const std::string& path);
    // The parsed JSON of "<path>.json"; nullopt, logged with the file and the place, when it is
    // missing or malformed.
    static std::optional<nlohmann::json> loadJson(const std::string& path);
    // Parses JSON text through JsonReader; nullopt, with `error` naming the line and column, when
    // it is malformed, nested too deep or holds a number out of range.
    static std::optional<nlohmann::json> parseJson(const std::string& text, std::string& error);
    // The file a resource path names, if it exists (extensions tried as for loadText, then
    // ".png" for pictures).
    static std::optional<std::string> resolve(const std::string& path);
    static bool exists(const std::string& path) { return resolve(path).has_value(); }

    // Creates the template at `path` under `parent` at a local pose; null (logged) when the
    // template is missing or broken.
    static GameObject* instantiate(const std::string& path, Transform* parent = nullptr);
    static GameObject* instantiate(const std::string& path, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent = nullptr);
};

}  // namespace glintmoor
