/*
 * Turns JSON scene and template documents into live game objects in two stages. A Planner checks
 * the whole document, expands placed templates and converts field values into writers, giving
 * either a finished Plan or one error before a single game object is created. A Builder then walks
 * the plan, creating the full object tree first and running the writers second, so references
 * resolve whatever their order in the file. Each scene and each placement of a template gets its
 * own numbered naming unit, and a reference is looked up in the unit of the file that wrote it.
 * Template documents, template plans and scene plans sit in static caches that live until
 * clearCache empties them.
 */
#include "engine/data/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"

namespace glintmoor {
namespace {

using nlohmann::json;

// Depth rises by one for whatever sits below a placement, and stays the same for plain nested
// children. A placement at depth 0 to 15 is accepted and one at depth 16 fails, which bounds the
// recursion of long chains of different templates.
constexpr int kMaxTemplateDepth = 16;
// Templates that place templates multiply: a few kilobytes can ask for millions of objects. No
// level comes near this; a file that does is an error, not a slow start and a lost phone.
constexpr std::size_t kMaxObjects = 20000;
// Far beyond any level (the play area spans tens of units), near enough that physics and the
// camera still work in floats.
constexpr float kMaxCoordinate = 1.0e5f;
constexpr float kMaxScale = 1.0e4f;

// Everything needed to build one object, checked and converted.
struct ComponentPlan {
    // Borrowed from the registry, not owned. Cached plans keep this pointer, so the registered
    // type has to stay at its address for as long as a plan may still be built.
    const ComponentRegistry::Type* type = nullptr;
    bool enabled = true;
    // The unit in which this component's references are looked up. It can differ within one
    // object: components from a template carry the template's unit, those added by the placing
    // file carry that file's.
    std::size_t unit = 0;
    // One converted value for each field the document sets; fields it leaves out keep what the
    // type's create() gives them. The order is that of nlohmann::json's keys, which are sorted,
    // not that of the text.
    std::vector<ComponentRegistry::ComponentWriter> writers;
};

// The initial values here are what an object gets when its document leaves the key out. Builder
// keeps pointers to the entries of `components`, so a plan must neither move nor die between build
// and writeFields.
struct ObjectPlan {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    // glm's constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentPlan> components;
    std::vector<ObjectPlan> children;
    // The object's path in every naming unit it belongs to: its own file's, and the file of
    // each placement around it.
    std::vector<std::pair<std::size_t, std::string>> paths;
};

// Filled once by a Planner, then shared as a pointer to const, so one plan can be built many
// times. `unitCount` sizes the Builder's table and has to cover each unit number found in the
// objects' `paths`.
struct Plan {
    ObjectPlan root;                // for a template
    std::vector<ObjectPlan> roots;  // for a scene
    std::size_t unitCount = 0;
    // The resource paths its fields name (templates the game may place later among them).
    std::vector<std::string> resources;
};

// A file's place in the content, for messages: "content/scenes/A.json /objects/2/components/0".
// Places are made for every object and component planned and spelled out only for a message, so
// the file and the placement around it are shared, not copied.
struct Where {
    std::shared_ptr<const std::string> file;
    std::string pointer;
    // Links outward from a template's file to the placement that brought it in; null for a file
    // that is not placed by another.
    std::shared_ptr<const Where> placedAt;

    Where() = default;
    explicit Where(std::string inFile)
        : file(std::make_shared<const std::string>(std::move(inFile))) {}
    // The placement is copied once here. Places later derived with at() copy only the two shared
    // pointers and the JSON pointer text.
    Where(std::shared_ptr<const std::string> inFile, const Where& placement)
        : file(std::move(inFile)), placedAt(std::make_shared<const Where>(placement)) {}

    // Walks the placements outward. A place "/children/0" in t.json, put there by "/objects/2" of
    // s.json, reads "t.json /children/0 (placed at s.json /objects/2)". An empty pointer is shown
    // as "/", the document itself.
    std::string str() const {
        std::string s = (file ? *file : std::string()) + " " + (pointer.empty() ? "/" : pointer);
        if (placedAt) {
            s += " (placed at " + placedAt->str() + ")";
        }
        return s;
    }
    // A JSON pointer token: override keys are paths, and their "/" must not read as nesting.
    Where at(const std::string& key) const {
        Where w = *this;
        w.pointer.reserve(pointer.size() + key.size() + 1);
        w.pointer += '/';
        // Escaped character by character, so that the "~" of an inserted "~1" is not escaped
        // again. The key "Arm/Hand" adds the single token "/Arm~1Hand".
        for (char c : key) {
            if (c == '~') {
                w.pointer += "~0";
            } else if (c == '/') {
                w.pointer += "~1";
            } else {
                w.pointer += c;
            }
        }
        return w;
    }
    Where at(std::size_t index) const { return at(std::to_string(index)); }
};

// Takes the path with or without ".json". `file` is set as soon as the path resolves, even if
// reading or parsing then fails; on failure the result is empty and `error` holds the reason, led
// by the file name once that is known.
std::optional<json> parseFile(const std::string& resourcePath, std::string& file,
                              std::string& error) {
    std::string jsonPath = resourcePath.ends_with(".json") ? resourcePath : resourcePath + ".json";
    auto resolved = Resources::resolve(jsonPath);
    if (!resolved) {
        error = "no content file \"" + jsonPath + "\"";
        return std::nullopt;
    }
    file = *resolved;
    auto text = Resources::loadText(jsonPath);
    if (!text) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::string parseError;
    auto doc = Resources::parseJson(*text, parseError);
    if (!doc) {
        error = file + ": " + parseError;
    }
    return doc;
}

struct TemplateCacheEntry {
    json document;
    std::shared_ptr<const std::string> file;
};

// std::map leaves its nodes in place when others are added. Planning depends on that: it holds a
// pointer to one entry while templates nested inside it are read and added here.
std::map<std::string, TemplateCacheEntry>& templateCache() {
    static std::map<std::string, TemplateCacheEntry> cache;
    return cache;
}

// Keyed by the path as the caller spelled it. Only successful plans are entered, so a broken
// template is planned and reported again on each request. Nothing here compares file times: a
// template edited on disk is picked up after clearCache.
std::map<std::string, std::shared_ptr<const Plan>>& planCache() {
    static std::map<std::string, std::shared_ptr<const Plan>> cache;
    return cache;
}

// Scenes by file: a scene loaded again (a retry, the next run's level) is built from its plan
// without reading and checking its file again, unless the file has changed since.
struct ScenePlanEntry {
    std::shared_ptr<const Plan> plan;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
};

// Keyed by the resolved file, not by the scene's name.
std::map<std::string, ScenePlanEntry>& scenePlanCache() {
    static std::map<std::string, ScenePlanEntry> cache;
    return cache;
}

// Fills in time and size and leaves `plan` null for the caller. The error_code overloads keep a
// file system failure from throwing; if either query fails the result is empty, and the scene is
// then planned without being cached.
std::optional<ScenePlanEntry> stamp(const std::string& file) {
    std::error_code ec;
    ScenePlanEntry entry;
    entry.written = std::filesystem::last_write_time(file, ec);
    if (!ec) {
        entry.size = std::filesystem::file_size(file, ec);
    }
    return ec ? std::nullopt : std::optional<ScenePlanEntry>(entry);
}

// A loose test: a material or animator document that is an object without "objects" passes as
// well, which is why readPlaceableTemplates also asks for components or children.
bool isTemplate(const json& doc) {
    return doc.is_object() && !doc.contains("objects");
}

// A template's document, read once; null with the error when it is missing, broken or not a
// template.
const TemplateCacheEntry* readTemplate(const std::string& path, std::string& error) {
    auto& cache = templateCache();
    if (auto it = cache.find(path); it != cache.end()) {
        return &it->second;
    }
    std::string file;
    auto doc = parseFile(path, file, error);
    if (!doc) {
        return nullptr;
    }
    if (!isTemplate(*doc)) {
        error = file + " is not a template (a template is one object)";
        return nullptr;
    }
    // Entered only after parsing and the template test succeeded, so a failed read is tried afresh
    // next time.
    return &cache
                .emplace(path, TemplateCacheEntry{std::move(*doc),
                                                  std::make_shared<const std::string>(file)})
                .first->second;
}

// The resource paths that name a document which is not a template (an animator, a material),
// so that every scene load does not read them again to find out.
std::set<std::string>& notPlaceable() {
    static std::set<std::string> paths;
    return paths;
}

// The naming units an object belongs to, innermost last, each with the path of the object's
// parent in that unit.
using Scopes = std::vector<std::pair<std::size_t, std::string>>;

using KeySet = std::set<std::string>;
const KeySet kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                            "rotation", "scale", "components", "children"};
// "components" and "children" add to what the template has, while "set" and "overrides" change
// what is already in it.
const KeySet kPlacementKeys = {"name",     "tag",      "layer", "active",
                               "position", "rotation", "scale", "components",
                               "children", "template", "set",   "overrides"};
// No "components" or "children" here: an override may alter an object inside the template but not
// add to it.
const KeySet kOverrideKeys = {"name",     "tag",      "layer", "active",
                              "position", "rotation", "scale", "set"};

// Used for one plan and then dropped. The caller makes the outermost unit with newUnit, plans each
// root, and calls checkReferences last. The first error sticks and the steps after it return
// early, so a plan whose planner has failed is incomplete and must be thrown away.
class Planner : public PlanContext {
public:
    // The message doubles as the flag. That works because fail() prefixes each message with its
    // place, so a recorded error is not an empty string.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t unitCount() const { return units_.size(); }

    std::size_t objectCount() const { return objects_; }

    // Numbers grow in order of creation, and a file has its unit before the templates it places
    // get theirs. namesIn relies on this: a lower number than a template's unit means a file
    // around that template.
    std::size_t newUnit() {
        units_.emplace_back();
        return units_.size() - 1;
    }

    // Plans an object or a placement into `out`.
    void planObject(const json& node, const Where& where, const Scopes& scopes, ObjectPlan& out,
                    int depth) {
        if (failed()) {
            return;
        }
        if (!node.is_object()) {
            fail(where, "expected an object");
            return;
        }
        // Counted before anything is expanded, and over the whole plan, so multiplying templates
        // are stopped on the way up and not after the memory is spent. A placement and the
        // template root it becomes count as one object.
        if (++objects_ > kMaxObjects) {
            fail(where, "more than " + std::to_string(kMaxObjects) +
                            " objects (templates placing templates multiply)");
            return;
        }
        // Must come before the key check below, because placements allow more keys than plain
        // objects do.
        if (node.contains("template")) {
            planPlacement(node, where, scopes, out, depth);
            return;
        }
        if (!checkKeys(node, where, kObjectKeys)) {
            return;
        }
        applyObjectKeys(node, where, out);
        if (failed()) {
            return;
        }
        std::vector<std::string> names = namesIn(scopes, node, out);
        // Has to run before the components are planned: planComponent lists each component's type
        // under the paths stored in `out` here, and checkReferences later reads that list.
        registerPaths(scopes, names, out);
        if (auto it = node.find("components"); it != node.end()) {
            planComponents(*it, where.at("components"), scopes.back().first, out);
        }
        if (auto it = node.find("children"); it != node.end()) {
            planChildren(*it, where.at("children"), childScopes(scopes, names), out, depth);
        }
    }

    // PlanContext
    void requireObject(const std::string& path) override {
        // Only noted for now, since the object may stand later in the file. The two nulls mean
        // that its existence is enough.
        required_.push_back({currentUnit_, path, currentWhere(), nullptr, nullptr});
    }
    void requireComponent(const std::string& path, const std::type_info& type,
                          std::function<bool(const Component&)> isA) override {
        // `isA` decides the match in checkReferences; `type` serves only to name the component in
        // the message.
        required_.push_back({currentUnit_, path, currentWhere(), &type, std::move(isA)});
    }
    bool resourceExists(const std::string& path) const override {
        // Noted whether or not the file exists, and repeats are kept; readPlaceableTemplates sorts
        // out both. The list is mutable because this method is const.
        resources_.push_back(path);
        return Resources::exists(path);
    }
    const std::vector<std::string>& resources() const { return resources_; }

    // Checks the references once every path of every unit is known.
    void checkReferences() {
        for (const auto& r : required_) {
            if (failed()) {
                return;
            }
            const auto& names = units_[r.unit];
            auto it = names.find(normalise(r.path));
            if (it == names.end()) {
                fail(r.where, "no object \"" + r.path + "\" to reference");
                continue;
            }
            // Without a type test, finding the path is all that was asked.
            if (!r.isA) {
                continue;
            }
            bool carries = false;
            // No object exists yet while planning, so the test is put to each component type's
            // prototype. One match is enough.
            for (const ComponentRegistry::Type* type : it->second) {
                carries = carries || r.isA(type->prototype());
            }
            if (!carries) {
                std::string typeName = ComponentRegistry::nameOf(*r.type);
                fail(r.where, "object \"" + r.path + "\" has no " +
                                  (typeName.empty() ? std::string("such") : typeName) +
                                  " component to reference");
            }
        }
    }

    // Checking and building both look paths up through this, so they agree on spelling.
    // "/Arm/Hand" becomes "Arm/Hand"; "." and "/" become "", which is a template's root in its own
    // unit. A scene's unit holds no "" path, so there these two find nothing.
    static std::string normalise(const std::string& path) {
        if (path == "." || path == "/") {
            return "";
        }
        return (!path.empty() && path.front() == '/') ? path.substr(1) : path;
    }

private:
    struct Required {
        std::size_t unit;
        std::string path;
        // Spelled out when the reference is met, because the pointers currentWhere reads no longer
        // point at that field when checkReferences runs.
        Where where;
        const std::type_info* type;
        std::function<bool(const Component&)> isA;
    };

    // A child of a template that the placing file renamed: the template itself (and what it
    // places) keeps calling it by its own name, the placing file and those around it by the new.
    struct Rename {
        std::string name;
        std::size_t templateUnit;
    };

    // A field written by a placement's "set" is reported where the placing file wrote it;
    // otherwise the place is the component's own plus the field's key. Outside a component the
    // place is empty.
    Where currentWhere() const {
        if (currentOrigin_ != nullptr) {
            return *currentOrigin_;
        }
        return currentComponent_ != nullptr ? currentComponent_->at(*currentField_) : Where{};
    }

    // Keeps the first error, the one nearest the cause; those that follow from it are dropped.
    void fail(const Where& where, const std::string& message) {
        if (error_.empty()) {
            error_ = where.str() + ": " + message;
        }
    }

    static std::string joinPath(const std::string& prefix, const std::string& name) {
        return prefix.empty() ? name : prefix + "/" + name;
    }

    // The object's name in each of its scopes; `out.name` becomes the name it is built with.
    std::vector<std::string> namesIn(const Scopes& scopes, const json& node, ObjectPlan& out) {
        std::vector<std::string> names(scopes.size(), out.name);
        // Renames are found by the node's address, so `node` must be the very element
        // planOverrides marked. Example: a scene (unit 0) places a template (unit 1) and renames
        // its child "Hand" to "Claw". Unit 0 is below 1 and gets "Claw", unit 1 keeps "Hand", and
        // the object is built as "Claw".
        if (auto r = renames_.find(&node); r != renames_.end()) {
            out.name = r->second.name;
            for (std::size_t i = 0; i < scopes.size(); ++i) {
                if (scopes[i].first < r->second.templateUnit) {
                    names[i] = r->second.name;
                }
            }
        }
        return names;
    }

    // `names` runs parallel to `scopes`: names[i] is what the parent is called in the unit of
    // scopes[i]. The result is a copy, so the parent's siblings still see their own prefixes.
    static Scopes childScopes(const Scopes& scopes, const std::vector<std::string>& names) {
        Scopes out = scopes;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i].second = joinPath(out[i].second, names[i]);
        }
        return out;
    }

    void registerPaths(const Scopes& scopes, const std::vector<std::string>& names,
                       ObjectPlan& out) {
        for (std::size_t i = 0; i < scopes.size(); ++i) {
            std::string path = joinPath(scopes[i].second, names[i]);
            out.paths.emplace_back(scopes[i].first, path);
            // The entry is made even for an object that gets no components, so that a plain
            // reference to it succeeds. A path that is already there keeps its list of types.
            units_[scopes[i].first].try_emplace(path);
        }
    }

    bool checkKeys(const json& node, const Where& where, const KeySet& known) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (known.count(it.key()) == 0) {
                fail(where.at(it.key()), "unknown key \"" + it.key() + "\"");
                return false;
            }
        }
        return true;
    }

    // The keys of an object that set its own name, tag, layer, active flag and pose.
    void applyObjectKeys(const json& node, const Where& where, ObjectPlan& out) {
        // planPlacement and planOverrides also run this method on throwaway plans, purely to check
        // their keys at the place they were written. Keys the node does not have leave `out` as it
        // was.
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                fail(where.at("name"), "expected a non-empty string");
                return;
            }
            out.name = it->get<std::string>();
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (!it->is_string() || !Layers::isTagDefined(it->get<std::string>())) {
                fail(where.at("tag"), "unknown tag " + JsonReader::describe(*it) +
                                          " (tags are listed in project.json)");
                return;
            }
            out.tag = it->get<std::string>();
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // Layers are given by name only: a number takes the -1 branch and fails like an
            // unknown name.
            int layer = it->is_string() ? Layers::nameToLayer(it->get<std::string>()) : -1;
            if (layer < 0) {
                fail(where.at("layer"), "unknown layer " + JsonReader::describe(*it) +
                                            " (layers are listed in project.json)");
                return;
            }
            out.layer = layer;
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) {
                fail(where.at("active"), "expected a boolean");
                return;
            }
            out.active = it->get<bool>();
        }
        readValue<glm::vec3>(node, "position", where, out.position);
        readValue<glm::quat>(node, "rotation", where, out.rotation);
        // A single number scales all three axes alike: "scale": 2 gives (2, 2, 2). Anything else
        // is read as a vector.
        if (auto it = node.find("scale"); it != node.end() && it->is_number()) {
            float uniform = 0.0f;
            readValue<float>(node, "scale", where, uniform);
            out.scale = glm::vec3(uniform);
        } else {
            readValue<glm::vec3>(node, "scale", where, out.scale);
        }
        // readValue reports through failed() and returns nothing, so this check keeps the range
        // tests from running on a pose that was not read in full.
        if (failed()) {
            return;
        }
        // Loads fine, cannot play: a body at 1e30 or of zero size breaks the physics and the
        // camera, so it is reported where it was written.
        for (int i = 0; i < 3; ++i) {
            // Only a position written in this node is tested. Exactly 100000 passes and 100001
            // fails, on either side of zero.
            if (node.contains("position") && std::fabs(out.position[i]) > kMaxCoordinate) {
                fail(where.at("position"), "a position beyond " +
                                               std::to_string(static_cast<int>(kMaxCoordinate)) +
                                               " units cannot be played");
                return;
            }
            // Compared by magnitude, so a mirroring scale of -1 passes, while 0 or 10001 on a
            // single axis fails.
            if (node.contains("scale") &&
                (out.scale[i] == 0.0f || std::fabs(out.scale[i]) > kMaxScale)) {
                fail(where.at("scale"), "a scale of 0 or beyond " +
                                            std::to_string(static_cast<int>(kMaxScale)) +
                                            " cannot be played");
                return;
            }
        }
    }

    template <class T>
    void readValue(const json& node, const char* key, const Where& where, T& out) {
        // Reads through the same FieldCodec mechanism that plans a value and hands back a writer,
        // except that the writer runs at once instead of waiting for a Builder. On a missing key
        // or an earlier failure `out` stays unchanged.
        auto it = node.find(key);
        if (it == node.end() || failed()) {
            return;
        }
        std::string error;
        auto writer = FieldCodec<T>::plan(*it, *this, error);
        if (!writer) {
            fail(where.at(key), error);
            return;
        }
        // The writer needs a build context, but nothing is built yet, so this one finds no object.
        // That suffices for the numbers, vectors and rotations read through here.
        struct NoBuild : BuildContext {
            GameObject* findObject(const std::string&) const override { return nullptr; }
        } none;
        (*writer)(out, none);
    }

    void planComponents(const json& list, const Where& where, std::size_t unit, ObjectPlan& out) {
        if (!list.is_array()) {
            fail(where, "expected an array of components");
            return;
        }
        for (std::size_t i = 0; i < list.size() && !failed(); ++i) {
            planComponent(list[i], where.at(i), unit, out);
        }
    }

    void planComponent(const json& node, const Where& where, std::size_t unit, ObjectPlan& out) {
        // The order of the tests matters: operator[] on a const json object must not be given a
        // key it lacks, so contains() goes first.
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
            fail(where, "a component needs a \"type\" string");
            return;
        }
        std::string typeName = node["type"].get<std::string>();
        const ComponentRegistry::Type* type = ComponentRegistry::instance().find(typeName);
        if (type == nullptr) {
            fail(where.at("type"), "unknown component type \"" + typeName + "\"");
            return;
        }
        ComponentPlan plan;
        plan.type = type;
        plan.unit = unit;
        // The field's place points into this call's arguments: forget it on the way out.
        struct Forget {
            Planner& planner;
            ~Forget() { planner.currentComponent_ = nullptr; }
        } forget{*this};
        for (auto it = node.begin(); it != node.end() && !failed(); ++it) {
            if (it.key() == "type") {
                continue;
            }
            // A value a placement set is reported where the placing file wrote it. The place is
            // only spelled out for a message or a reference: building it for every field cost
            // more than planning the field.
            auto origin =
                setOrigins_.empty() ? setOrigins_.end() : setOrigins_.find({&node, it.key()});
            // These three only borrow. They are set before the field is planned because planning
            // gets this planner as its context and may call requireObject or requireComponent,
            // which take the place from them.
            currentComponent_ = &where;
            currentField_ = &it.key();
            currentOrigin_ = origin != setOrigins_.end() ? &origin->second : nullptr;
            // Not a field of the component type but a switch on the component, so it goes into the
            // plan directly instead of through a writer.
            if (it.key() == "enabled") {
                if (!it->is_boolean()) {
                    fail(currentWhere(), "expected a boolean");
                    return;
                }
                plan.enabled = it->get<bool>();
                continue;
            }
            const ComponentRegistry::Field* field = type->findField(it.key());
            if (field == nullptr) {
                fail(currentWhere(), typeName + " has no field \"" + it.key() + "\"");
                return;
            }
            std::string error;
            // Tells requireObject and requireComponent which unit's names the reference uses.
            currentUnit_ = unit;
            auto writer = field->plan(*it, *this, error);
            if (!writer) {
                fail(currentWhere(),
                     typeName + "." + it.key() + " (" + field->typeName + "): " + error);
                return;
            }
            plan.writers.push_back(std::move(*writer));
        }
        // Reached only when all fields were accepted. The type is listed under each of the
        // object's paths, so a reference from the scene and one from inside the template both find
        // it.
        for (const auto& [pathUnit, path] : out.paths) {
            units_[pathUnit][path].push_back(type);
        }
        out.components.push_back(std::move(plan));
    }

    void planChildren(const json& list, const Where& where, const Scopes& scopes, ObjectPlan& out,
                      int depth) {
        if (!list.is_array()) {
            fail(where, "expected an array of objects");
            return;
        }
        for (std::size_t i = 0; i < list.size() && !failed(); ++i) {
            ObjectPlan child;
            planObject(list[i], where.at(i), scopes, child, depth);
            // Added even after a failure; the entry points discard a failed plan as a whole.
            out.children.push_back(std::move(child));
        }
    }

    // Goes down one name at a time and takes the first child that matches. For "Arm/Hand" the
    // first turn looks for "Arm" (start 0, slash at 3), the second for "Hand" (start 4, no slash)
    // and stops. It sees only children written in this document: a child that places another
    // template is not opened, so that template's inner objects cannot be reached.
    static json* findDescendant(json& node, const std::string& path) {
        json* current = &node;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            json* next = nullptr;
            if (auto it = current->find("children"); it != current->end() && it->is_array()) {
                for (auto& child : *it) {
                    if (child.is_object() && child.value("name", std::string()) == part) {
                        next = &child;
                        break;
                    }
                }
            }
            if (next == nullptr) {
                return nullptr;
            }
            current = next;
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        return current;
    }

    // Merges {"Type": {field: value}} into the first component of that type.
    void applySet(json& target, const json& set, const Where& where,
                  std::vector<std::pair<const json*, std::string>>& origins) {
        if (!set.is_object()) {
            fail(where, "expected {\"ComponentType\": {fields}}");
            return;
        }
        for (auto it = set.begin(); it != set.end() && !failed(); ++it) {
            json* component = nullptr;
            // Looks only at components written in the target node, and the first one of the type
            // wins if there are several.
            if (auto list = target.find("components"); list != target.end() && list->is_array()) {
                for (auto& c : *list) {
                    if (c.is_object() && c.value("type", std::string()) == it.key()) {
                        component = &c;
                        break;
                    }
                }
            }
            if (component == nullptr) {
                fail(where.at(it.key()), "the template has no " + it.key() + " component to set");
                return;
            }
            if (!it->is_object()) {
                fail(where.at(it.key()), "expected an object of fields");
                return;
            }
            for (auto f = it->begin(); f != it->end(); ++f) {
                if (f.key() == "type") {
                    fail(where.at(it.key()).at("type"), "a component's type cannot be set");
                    return;
                }
                (*component)[f.key()] = f.value();
                // Keyed by the component's address, which planComponent later meets as its `node`.
                // Adding fields to a component does not move it within its array, so the address
                // holds until the patched copy dies. `origins` lists the entries for planPlacement
                // to remove before that.
                setOrigins_[{component, f.key()}] = where.at(it.key()).at(f.key());
                origins.emplace_back(component, f.key());
            }
        }
    }

    // Added components and children do not count as changes: planTemplateRoot takes them from the
    // placement itself, so the template's document can stay as it is.
    static bool changesTemplate(const json& placement) {
        for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                "set", "overrides"}) {
            if (placement.contains(key)) {
                return true;
            }
        }
        return false;
    }

    // Replaces whole values, so a patched position takes over all of its axes. `withName` is false
    // for a template's children, whose new names go through `renames_` so that the template's own
    // references keep working.
    static void patchKeys(json& target, const json& patch, bool withName) {
        for (const char* key :
             {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
            if (!withName && std::string_view(key) == "name") {
                continue;
            }
            if (auto it = patch.find(key); it != patch.end()) {
                target[key] = *it;
            }
        }
    }

    void planPlacement(const json& node, const Where& where, const Scopes& scopes, ObjectPlan& out,
                       int depth) {
        if (depth >= kMaxTemplateDepth) {
            fail(where,
                 "templates placed more than " + std::to_string(kMaxTemplateDepth) + " deep");
            return;
        }
        if (!node["template"].is_string()) {
            fail(where.at("template"), "expected a template path string");
            return;
        }
        if (!checkKeys(node, where, kPlacementKeys)) {
            return;
        }
        std::string path = node["template"].get<std::string>();
        // `placing_` holds the chain of templates being planned right now, not all that were ever
        // placed. Two siblings may place the same template, but A placing B placing A stops here
        // with a clear message.
        if (std::find(placing_.begin(), placing_.end(), path) != placing_.end()) {
            fail(where.at("template"), "template \"" + path + "\" places itself");
            return;
        }
        // What the placing file changes is checked where it wrote it.
        ObjectPlan placed;
        applyObjectKeys(node, where, placed);
        if (failed()) {
            return;
        }
        const TemplateCacheEntry* entry = loadTemplate(path, where.at("template"));
        if (entry == nullptr) {
            return;
        }
        if (entry->document.contains("template")) {
            fail(where.at("template"), *entry->file +
                                           " places another template at its root; a "
                                           "template's root must be a plain object");
            return;
        }
        // One unit for each placement, not for each template: two copies of the same template
        // resolve their inner references to their own objects.
        std::size_t unit = newUnit();
        // A placement that changes nothing of the template (a dialog or a hand placed by code,
        // most placements inside templates) plans the cached document itself: copying a big
        // template's tree cost more than planning it.
        // One that changes only the root's own keys (a name, a position) plans the document
        // too, with a copy of those keys alone.
        std::optional<json> copy;
        std::optional<json> rootKeys;
        // `patched` supplies components and children, `keys` the root's own values. With nothing
        // changed both are the cached document; with only root keys changed `keys` points at
        // `rootKeys`; with "set" or "overrides" both point at the full copy.
        const json* patched = &entry->document;
        const json* keys = &entry->document;
        if (!node.contains("set") && !node.contains("overrides")) {
            if (changesTemplate(node)) {
                rootKeys = json::object();
                // The template's values go in first and the placement's over them. Reversed, the
                // template would undo the placement.
                patchKeys(*rootKeys, entry->document, true);
                patchKeys(*rootKeys, node, true);
                keys = &*rootKeys;
            }
        } else {
            // "set" and "overrides" write deep into the tree, so they need a copy: the cached
            // document is shared with each later placement of this template.
            copy = entry->document;
            patchKeys(*copy, node, true);
            patched = &*copy;
            keys = patched;
        }
        Where templateWhere(entry->file, where);
        std::vector<std::pair<const json*, std::string>> origins;
        std::vector<const json*> renamed;
        if (auto it = node.find("set"); it != node.end()) {
            // `copy` is filled here, since the presence of "set" or "overrides" is exactly what
            // chose the copying branch above.
            applySet(*copy, *it, where.at("set"), origins);
        }
        // Comes after "set", so where an override with the key "" touches the same root field, the
        // override's value stands.
        if (auto it = node.find("overrides"); it != node.end() && !failed()) {
            planOverrides(*it, where.at("overrides"), *copy, unit, origins, renamed);
        }
        if (!failed()) {
            // On the chain only while this template's contents are planned, then taken off so that
            // the next sibling may place it again.
            placing_.push_back(path);
            planTemplateRoot(node, where, templateWhere, *keys, *patched, scopes, unit, out, depth);
            placing_.pop_back();
        }
        // Both maps are keyed by addresses inside `copy`, which dies on return. An entry left
        // behind could match an unrelated node that later lands at the same address.
        for (const auto& origin : origins) {
            setOrigins_.erase(origin);
        }
        for (const json* r : renamed) {
            renames_.erase(r);
        }
    }

    // Finds every target by the template's own names first, so that one override renaming a
    // child does not hide it from the next.
    void planOverrides(const json& overrides, const Where& where, json& patched, std::size_t unit,
                       std::vector<std::pair<const json*, std::string>>& origins,
                       std::vector<const json*>& renamed) {
        if (!overrides.is_object()) {
            fail(where, "expected {\"Child/Path\": {changes}}");
            return;
        }
        struct Target {
            json* node;
            const json* changes;
            Where where;
        };
        // Gathered completely before the first change. The pointers stay valid through the second
        // loop, which only sets keys of objects and does not add or remove array elements.
        std::vector<Target> targets;
        for (auto o = overrides.begin(); o != overrides.end(); ++o) {
            const Where at = where.at(o.key());
            if (!o->is_object()) {
                fail(at, "expected an object of changes");
                return;
            }
            if (!checkKeys(*o, at, kOverrideKeys)) {
                return;
            }
            // Thrown away; it exists so that a bad value is reported in the override and not in
            // the template.
            ObjectPlan changed;
            applyObjectKeys(*o, at, changed);
            if (failed()) {
                return;
            }
            // The key "" means the template's root, which findDescendant would not return.
            json* target = o.key().empty() ? &patched : findDescendant(patched, o.key());
            if (target == nullptr) {
                fail(at, "the template has no child \"" + o.key() + "\"");
                return;
            }
            targets.push_back({target, &*o, at});
        }
        for (const Target& t : targets) {
            bool isRoot = t.node == &patched;
            // The root can take its new name directly: in the template's own unit it is "" and not
            // a name, so no inner reference depends on it. A child's name is left alone here and
            // noted as a rename below.
            patchKeys(*t.node, *t.changes, isRoot);
            if (auto name = t.changes->find("name"); name != t.changes->end() && !isRoot) {
                // `unit` marks the border: units numbered below it, the placing file and those
                // around it, use the new name.
                renames_[t.node] = Rename{name->get<std::string>(), unit};
                renamed.push_back(t.node);
            }
            if (auto set = t.changes->find("set"); set != t.changes->end()) {
                applySet(*t.node, *set, t.where.at("set"), origins);
                if (failed()) {
                    return;
                }
            }
        }
    }

    // `keys` holds the root's object keys as placed, `patched` its components and children.
    void planTemplateRoot(const json& node, const Where& where, const Where& templateWhere,
                          const json& keys, const json& patched, const Scopes& scopes,
                          std::size_t unit, ObjectPlan& out, int depth) {
        applyObjectKeys(keys, templateWhere, out);
        if (failed()) {
            return;
        }
        // Looked up by the placement's node, not the template's, since a file further out may have
        // renamed this placement.
        std::vector<std::string> names = namesIn(scopes, node, out);
        registerPaths(scopes, names, out);
        // The template's root is "" in its own names.
        out.paths.emplace_back(unit, "");
        units_[unit].try_emplace("");
        // The children belong to all outer units under the root's path, and to the template's unit
        // under none. A child "Gun" of a template placed in a scene as "Ship" becomes "Ship/Gun"
        // in the scene's unit and "Gun" in the template's.
        Scopes inner = childScopes(scopes, names);
        inner.emplace_back(unit, "");
        if (auto it = patched.find("components"); it != patched.end()) {
            planComponents(*it, templateWhere.at("components"), unit, out);
        }
        if (auto it = patched.find("children"); it != patched.end()) {
            planChildren(*it, templateWhere.at("children"), inner, out, depth + 1);
        }
        // What the placing file adds speaks the placing file's names.
        if (auto it = node.find("components"); it != node.end()) {
            planComponents(*it, where.at("components"), scopes.back().first, out);
        }
        if (auto it = node.find("children"); it != node.end()) {
            // These scopes leave out the template's unit, so references inside the template do not
            // see children the placing file adds.
            planChildren(*it, where.at("children"), childScopes(scopes, names), out, depth + 1);
        }
    }

    const TemplateCacheEntry* loadTemplate(const std::string& path, const Where& where) {
        std::string error;
        const TemplateCacheEntry* entry = readTemplate(path, error);
        if (entry == nullptr) {
            fail(where, error);
        }
        return entry;
    }

    // Per naming unit, every path and the component types of the object at it.
    std::vector<std::map<std::string, std::vector<const ComponentRegistry::Type*>>> units_;
    std::vector<Required> required_;
    std::map<const json*, Rename> renames_;
    std::map<std::pair<const json*, std::string>, Where> setOrigins_;
    std::vector<std::string> placing_;
    std::size_t currentUnit_ = 0;
    std::size_t objects_ = 0;
    mutable std::vector<std::string> resources_;
    // The field being planned, for the place of what it requires.
    const Where* currentComponent_ = nullptr;
    const std::string* currentField_ = nullptr;
    const Where* currentOrigin_ = nullptr;
    std::string error_;
};

// Good for one build of one plan: call build for each root, then writeFields once. It holds
// pointers into the plan, which has to outlive it.
class Builder : public BuildContext {
public:
    // The table is indexed by unit without a bounds check, so `units` must be the plan's
    // unitCount.
    explicit Builder(std::size_t units) : names_(units) {}

    GameObject* build(const ObjectPlan& plan, Transform* parent) {
        GameObject* object = GameObject::create(plan.name, parent);
        object->setTag(plan.tag);
        object->setLayer(plan.layer);
        Transform& t = object->transform();
        t.setLocalPosition(plan.position);
        t.setLocalRotation(plan.rotation);
        t.setLocalScale(plan.scale);
        object->setActive(plan.active);
        for (const auto& [unit, path] : plan.paths) {
            // emplace leaves an existing entry alone, so when two objects share a path a reference
            // finds the one built first, a parent before its children and siblings in file order.
            names_[unit].emplace(path, object);
        }
        for (const auto& c : plan.components) {
            Component* component = object->addComponent(c.type->create());
            component->setEnabled(c.enabled);
            // Field values wait here. Writing them now would leave references to objects further
            // on in the plan unresolved.
            pending_.emplace_back(component, &c);
        }
        for (const auto& child : plan.children) {
            build(child, &t);
        }
        return object;
    }

    // Fields go in once every object exists, so references may point anywhere in the file.
    void writeFields() {
        for (auto& [component, plan] : pending_) {
            // Selects whose names findObject searches while this component's writers run.
            unit_ = plan->unit;
            for (const auto& writer : plan->writers) {
                writer(*component, *this);
            }
        }
    }

    GameObject* findObject(const std::string& path) const override {
        const auto& names = names_[unit_];
        auto it = names.find(Planner::normalise(path));
        return it == names.end() ? nullptr : it->second;
    }

private:
    std::vector<std::map<std::string, GameObject*>> names_;
    std::vector<std::pair<Component*, const ComponentPlan*>> pending_;
    std::size_t unit_ = 0;
};

std::shared_ptr<const Plan> planTemplate(const std::string& path, std::string* errorOut = nullptr) {
    auto& cache = planCache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    Planner planner;
    auto plan = std::make_shared<Plan>();
    std::size_t outer = planner.newUnit();
    // The braces make an object with the one key "template". Going in as a placement, the
    // template's root gets the same treatment as one placed in a file: the outer unit knows it by
    // its name, its own unit knows it as "".
    json placement = {{"template", path}};
    try {
        planner.planObject(placement, Where("instantiate(\"" + path + "\")"), {{outer, ""}},
                           plan->root, 0);
        // Must follow planObject, since only then are the paths of all units registered.
        planner.checkReferences();
    } catch (const json::exception& e) {
        // The planner checks every type before it reads; this only keeps a missed case from
        // ending the game.
        std::string error = "template \"" + path + "\": " + e.what();
        Log::error("content: " + error);
        if (errorOut != nullptr) {
            *errorOut = error;
        }
        return nullptr;
    }
    if (planner.failed()) {
        Log::error("content: " + planner.error());
        if (errorOut != nullptr) {
            *errorOut = planner.error();
        }
        return nullptr;
    }
    // Taken once planning is finished; each placement along the way has raised the unit count.
    plan->unitCount = planner.unitCount();
    plan->resources = planner.resources();
    cache.emplace(path, plan);
    return plan;
}

// The templates a scene names in its fields are placed later, on a touch or a win: reading and
// planning them (and loading their materials and pictures) while the scene loads, behind the
// cover, keeps that work off the frame that places them. Follows what they name in turn.
void readPlaceableTemplates(const std::vector<std::string>& named) {
    // Limits the distinct paths looked at in one call, whether or not they turn out to be
    // templates, so a long trail of names cannot hold up loading.
    constexpr std::size_t kMaxTemplates = 64;
    std::vector<std::string> queue = named;
    std::set<std::string> seen;
    // Walks by index because the loop appends to `queue`, which may move its storage and would
    // invalidate iterators. For the same reason `path` is a copy.
    for (std::size_t i = 0; i < queue.size() && seen.size() < kMaxTemplates; ++i) {
        // Cuts the five characters of ".json", so "fx/beam.json" and "fx/beam" count as one path
        // and share one cache entry.
        const std::string path =
            queue[i].ends_with(".json") ? queue[i].substr(0, queue[i].size() - 5) : queue[i];
        if (!seen.insert(path).second) {
            continue;
        }
        // A path already planned is skipped along with what it names, as are those known not to be
        // templates and those with no JSON file behind them.
        if (planCache().count(path) != 0 || notPlaceable().count(path) != 0 ||
            !Resources::resolve(path + ".json")) {
            continue;
        }
        // Only templates: a path may as well name an animator or a material document. The
        // document read here is the one the plan reads.
        if (templateCache().count(path) == 0) {
            std::string file;
            std::string error;
            std::optional<json> doc = parseFile(path, file, error);
            // A file that cannot be read or parsed is remembered as well, so it is not tried again
            // on each scene load.
            if (!doc || !isTemplate(*doc) ||
                (!doc->contains("components") && !doc->contains("children"))) {
                notPlaceable().insert(path);
                continue;
            }
            templateCache().emplace(
                path,
                TemplateCacheEntry{std::move(*doc), std::make_shared<const std::string>(file)});
        } else if (const json& doc = templateCache().at(path).document;
                   !doc.contains("components") && !doc.contains("children")) {
            continue;
        }
        // A template that fails to plan is logged by planTemplate and skipped; the rest of the
        // queue is still read.
        if (std::shared_ptr<const Plan> plan = planTemplate(path)) {
            queue.insert(queue.end(), plan->resources.begin(), plan->resources.end());
        }
    }
}

}  // namespace

// Needs to run before scenes and templates are planned, because applyObjectKeys checks their tags
// and layers against the names defined here. A wrong layer number makes it return false, while a
// tag that is not a string is passed over.
bool ContentLoader::loadProject() {
    auto doc = Resources::loadJson("project");
    if (!doc) {
        return false;
    }
    Layers::reset();
    if (auto it = doc->find("layers"); it != doc->end() && it->is_object()) {
        for (auto l = it->begin(); l != it->end(); ++l) {
            // The type test comes first so that get<int>() is reached only for whole numbers.
            if (!l->is_number_integer() || l->get<int>() < 0 || l->get<int>() >= Layers::kCount) {
                Log::error("content: project.json /layers/" + l.key() +
                           ": expected a layer number 0 to 31");
                return false;
            }
            Layers::setName(l->get<int>(), l.key());
        }
    }
    if (auto it = doc->find("tags"); it != doc->end() && it->is_array()) {
        for (const auto& tag : *it) {
            if (tag.is_string()) {
                Layers::defineTag(tag.get<std::string>());
            }
        }
    }
    return true;
}

void ContentLoader::install() {
    Engine::current().scenes().setPreparer(&ContentLoader::prepareScene);
}

// Splits loading in two: reading and checking happen now, and the returned function creates the
// objects when called. On failure the error is logged and the returned function is empty, so test
// it before calling.
std::function<void()> ContentLoader::prepareScene(const std::string& name) {
    auto builderOf = [](std::shared_ptr<const Plan> plan) -> std::function<void()> {
        // Captures the shared pointer by value, so the plan stays alive for the returned function
        // even if the cache replaces or drops it in the meantime.
        return [plan] {
            Builder builder(plan->unitCount);
            for (const auto& root : plan->roots) {
                builder.build(root, nullptr);
            }
            // After all roots, so that a field in one root can refer to an object in another.
            builder.writeFields();
            readPlaceableTemplates(plan->resources);
        };
    };
    const std::optional<std::string> resolved = Resources::resolve("scenes/" + name + ".json");
    // Taken before the file is read. If the file changes in between, the plan is stored under the
    // older stamp, the next load sees a mismatch and plans again; a stamp taken afterwards could
    // hide the change.
    std::optional<ScenePlanEntry> now = resolved ? stamp(*resolved) : std::nullopt;
    if (now) {
        auto it = scenePlanCache().find(*resolved);
        if (it != scenePlanCache().end() && it->second.written == now->written &&
            it->second.size == now->size) {
            return builderOf(it->second.plan);
        }
    }
    std::string file;
    std::string error;
    auto doc = parseFile("scenes/" + name, file, error);
    if (!doc) {
        Log::error("content: scene \"" + name + "\": " + error);
        return nullptr;
    }
    Where where(file);
    // On this non-const document operator[] adds a null for a missing key, which then fails
    // is_array, so a scene without "objects" ends here too.
    if (!doc->is_object() || !(*doc)["objects"].is_array()) {
        Log::error("content: " + file + ": a scene needs an \"objects\" array");
        return nullptr;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (it.key() != "objects") {
            Log::error("content: " + where.at(it.key()).str() + ": unknown key \"" + it.key() +
                       "\"");
            return nullptr;
        }
    }
    Planner planner;
    auto plan = std::make_shared<Plan>();
    // All roots of the scene share this one unit, so they can refer to each other by name.
    std::size_t unit = planner.newUnit();
    const json& objects = (*doc)["objects"];
    try {
        for (std::size_t i = 0; i < objects.size() && !planner.failed(); ++i) {
            ObjectPlan root;
            // The empty prefix makes a root's path its bare name. Depth starts again at 0 for each
            // root, while the object count runs on across them.
            planner.planObject(objects[i], where.at("objects").at(i), {{unit, ""}}, root, 0);
            plan->roots.push_back(std::move(root));
        }
        planner.checkReferences();
    } catch (const json::exception& e) {
        Log::error("content: " + file + ": " + e.what());
        return nullptr;
    }
    if (planner.failed()) {
        Log::error("content: " + planner.error());
        return nullptr;
    }
    plan->unitCount = planner.unitCount();
    plan->resources = planner.resources();
    // Without a stamp the plan could not be recognised as current later, so it is used once and
    // not stored.
    if (now && resolved) {
        now->plan = plan;
        scenePlanCache()[*resolved] = std::move(*now);
    }
    return builderOf(plan);
}

GameObject* ContentLoader::instantiate(const std::string& path, Transform* parent,
                                       std::optional<std::pair<glm::vec3, glm::quat>> pose) {
    // Must be asked before planTemplate, which puts the path into the cache.
    const bool planned = planCache().count(path) != 0;
    std::shared_ptr<const Plan> plan = planTemplate(path);
    if (!plan) {
        return nullptr;
    }
    if (!planned) {
        // A template placed by code (a level's hand) names what it places in turn (its beam):
        // read those now, as a scene's are, so their materials are known to the next warm-up.
        readPlaceableTemplates(plan->resources);
    }
    // Lives until the return, so creation, pose and field writes all fall within it.
    Engine::ConstructionScope scope;
    Builder builder(plan->unitCount);
    GameObject* object = builder.build(plan->root, parent);
    // Replaces the root's planned position and rotation, but not its scale, before the writers
    // run.
    if (pose) {
        object->transform().setPosition(pose->first);
        object->transform().setRotation(pose->second);
    }
    builder.writeFields();
    return object;
}

// Plans without building anything. A success stays in the plan cache for a later instantiate and
// leaves `error` untouched.
bool ContentLoader::checkTemplate(const std::string& path, std::string& error) {
    return planTemplate(path, &error) != nullptr;
}

// The four go together: plans are made from the template documents, and a scene's plan has its
// templates already expanded, so keeping one cache would keep old content alive. Not to be called
// during planning, which holds pointers into the template cache.
void ContentLoader::clearCache() {
    templateCache().clear();
    planCache().clear();
    notPlaceable().clear();
    scenePlanCache().clear();
}

}  // namespace glintmoor
