#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

namespace glintmoor {

class GameObject;
class Transform;

// Builds scenes ("content/scenes/<name>.json") and templates (any "<path>.json" holding one
// object) from content. Everything is read and checked before the first object is created, so a
// broken file changes nothing; errors name the file and the place in it.
//
// An object:   {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
//               "scale" (array or number), "components": [{"type": T, "enabled", fields...}],
//               "children": [objects]}
// A placement: {"template": "Man/Man1", the object keys above to change the template's root,
//               "set": {T: {fields}} for the root's components,
//               "overrides": {"Child/Path": {object keys, "set"}} for its descendants (paths and
//               references here speak the template's names, and a child renamed here keeps its
//               old name for the template's own references), and "components" / "children"
//               added in the placing file's names}
// A scene:     {"objects": [objects and placements]}
class ContentLoader {
public:
    // Reads layer names and tags from content/project.json; false (logged) when it is broken.
    static bool loadProject();
    // Makes scene loads of the running engine read scenes from content.
    static void install();

    // The builder of a scene, or an empty function (logged) when it cannot be loaded.
    static std::function<void()> prepareScene(const std::string& name);

    // Creates a template under `parent` (its authored local pose kept), or, with a pose, at that
    // world position and rotation. Null (logged) when the template is missing or broken.
    static GameObject* instantiate(const std::string& path, Transform* parent,
                                   std::optional<std::pair<glm::vec3, glm::quat>> pose);

    // Reads and checks the template at `path` as instantiate would, creating nothing; false with
    // the error (file and place) when it could not be instantiated.
    static bool checkTemplate(const std::string& path, std::string& error);

    // Forgets parsed templates (tools and tests that rewrite content).
    static void clearCache();
};

}  // namespace glintmoor
