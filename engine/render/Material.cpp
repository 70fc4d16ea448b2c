/*
 * Builds materials from JSON, shares them by path and answers parameter lookups by name or by
 * number. load() tries the cache, then hands the document to fromJson(), which fills the named
 * maps and derives the number lists from them at the end. Later changes go through the setters,
 * which write both forms so that the two kinds of getter agree. The material cache and the
 * propertyId() table have no lock, so calls that reach them must not overlap between threads.
 */
#include "engine/render/Material.h"

#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Resources.h"
#include "engine/render/ImageData.h"

namespace glintmoor {
namespace {

// The materials are held non-const: changing one that came from load() changes it for everyone who
// loaded that path.
std::unordered_map<std::string, std::shared_ptr<Material>>& materialCache() {
    static std::unordered_map<std::string, std::shared_ptr<Material>> materials;
    return materials;
}

// The length must match exactly. On failure `out` may be partly written: [1, 2, "x"] with a count
// of 3 stores 1 and 2 before returning false.
bool readNumbers(const nlohmann::json& v, float* out, std::size_t count) {
    if (!v.is_array() || v.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

bool readColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        auto parsed = FieldCodec<Color>::parseHex(v.get<std::string>());
        if (parsed) {
            out = *parsed;
        }
        return parsed.has_value();
    }
    float f[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The length is checked before anything is written, so trying four on a list of three leaves
    // the defaults alone: [0.5, 0.2, 0] ends with alpha 1.
    if (!readNumbers(v, f, 4) && !readNumbers(v, f, 3)) {
        return false;
    }
    out = Color{f[0], f[1], f[2], f[3]};
    return true;
}

// Reads {"name": value} into `out` with `read`, or names the first bad entry in `error`.
template <class T, class Read>
bool readTable(const nlohmann::json& doc, const char* key, std::map<std::string, T>& out,
               const char* expected, Read read, std::string& error) {
    // A missing table counts as success and leaves `out` empty. After an error `out` may hold the
    // entries read before the bad one; fromJson() then discards the whole material.
    auto it = doc.find(key);
    if (it == doc.end()) {
        return true;
    }
    if (!it->is_object()) {
        // Appended piece by piece: g++ 12 warns falsely on a chain of + over a literal here.
        error = "\"";
        error.append(key).append("\" must be an object");
        return false;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        T value{};
        if (!read(entry.value(), value)) {
            error = "\"";
            error.append(key)
                .append("/")
                .append(entry.key())
                .append("\" must be ")
                .append(expected);
            return false;
        }
        out[entry.key()] = value;
    }
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::load(const std::string& path) {
    if (auto it = materialCache().find(path); it != materialCache().end()) {
        return it->second;
    }
    auto doc = Resources::loadJson(path);
    if (!doc) {
        Log::error("material: no material \"" + path + "\"");
        return nullptr;
    }
    std::string error;
    auto material = fromJson(*doc, path, error);
    if (!material) {
        Log::error("material: " + path + ".json: " + error);
        return nullptr;
    }
    // Only a good material is kept, so a path that failed is read and logged again at the next
    // call, unlike a missing picture in ImageData::load().
    materialCache().emplace(path, material);
    return material;
}

std::shared_ptr<Material> Material::fromJson(const nlohmann::json& doc, std::string name,
                                             std::string& error) {
    if (!doc.is_object()) {
        error = "a material is a JSON object";
        return nullptr;
    }
    // Keys not looked up below are ignored, and the shader name is stored without checking that it
    // is a known one.
    auto m = std::make_shared<Material>(std::move(name));
    if (auto it = doc.find("shader"); it != doc.end()) {
        if (!it->is_string()) {
            error = "\"shader\" must be a string";
            return nullptr;
        }
        m->shader = it->get<std::string>();
    }
    if (auto it = doc.find("texture"); it != doc.end()) {
        if (!it->is_string()) {
            error = "\"texture\" must be a resource path string";
            return nullptr;
        }
        m->texture = it->get<std::string>();
    }
    if (auto it = doc.find("color"); it != doc.end() && !readColor(*it, m->color)) {
        error = "\"color\" must be \"#RRGGBB[AA]\" or [r, g, b(, a)]";
        return nullptr;
    }
    auto readFloat = [](const nlohmann::json& v, float& out) {
        if (!v.is_number()) {
            return false;
        }
        out = v.get<float>();
        return true;
    };
    auto readVec4 = [](const nlohmann::json& v, glm::vec4& out) {
        return readNumbers(v, glm::value_ptr(out), 4);
    };
    auto readVec2 = [](const nlohmann::json& v, glm::vec2& out) {
        return readNumbers(v, glm::value_ptr(out), 2);
    };
    // Stops at the first table that fails, so `error` describes that one.
    if (!readTable(doc, "floats", m->floats_, "a number", readFloat, error) ||
        !readTable(doc, "vectors", m->vectors_, "an array of 4 numbers", readVec4, error) ||
        !readTable(doc, "textureScales", m->textureScales_, "an array of 2 numbers", readVec2,
                   error)) {
        return nullptr;
    }
    // The tables went straight into the maps, past the setters. Without this step the getters by
    // number would return their defaults for every value from the file.
    m->floatIds_ = byId(m->floats_);
    m->vectorIds_ = byId(m->vectors_);
    m->textureScaleIds_ = byId(m->textureScales_);
    return m;
}

// Materials still held elsewhere live on, but the next load() of their path makes a separate
// object, so changes to one no longer reach the other.
void Material::clearCache() {
    materialCache().clear();
}

// The order is unspecified, as the cache is unordered. The returned pointers keep their materials
// alive even after clearCache().
std::vector<std::shared_ptr<const Material>> Material::loaded() {
    std::vector<std::shared_ptr<const Material>> all;
    for (const auto& [path, material] : materialCache()) {
        all.push_back(material);
    }
    return all;
}

// The parameters are copied, while a picture already looked up stays shared. An instance of an
// instance carries the suffix twice.
std::shared_ptr<Material> Material::instance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

int Material::propertyId(std::string_view name) {
    // The transparent comparison lets find() take the string_view without building a string; only
    // a new name costs one.
    static std::map<std::string, int, std::less<>> ids;
    auto it = ids.find(name);
    if (it == ids.end()) {
        // The size is read before the insertion, so the first name gets 0, the next 1. Numbers are
        // never reused or dropped, but they follow the order of first request, so they mean
        // nothing outside this run.
        it = ids.emplace(std::string(name), static_cast<int>(ids.size())).first;
    }
    return it->second;
}

// Overwrites the entry with the same number or appends one, so a number occurs at most once and
// the first match in find() is the only one.
template <class T>
void Material::put(ById<T>& values, const std::string& name, const T& value) {
    const int id = propertyId(name);
    for (auto& [key, held] : values) {
        if (key == id) {
            held = value;
            return;
        }
    }
    values.emplace_back(id, value);
}

template <class T>
Material::ById<T> Material::byId(const std::map<std::string, T>& named) {
    ById<T> out;
    out.reserve(named.size());
    for (const auto& [name, value] : named) {
        out.emplace_back(propertyId(name), value);
    }
    return out;
}

void Material::setFloat(const std::string& name, float value) {
    floats_[name] = value;
    put(floatIds_, name, value);
}

void Material::setVector(const std::string& name, const glm::vec4& value) {
    vectors_[name] = value;
    put(vectorIds_, name, value);
}

void Material::setTextureScale(const std::string& name, const glm::vec2& scale) {
    textureScales_[name] = scale;
    put(textureScaleIds_, name, scale);
}

float Material::getFloat(int id) const {
    const float* value = find(floatIds_, id);
    return value != nullptr ? *value : 0.0f;
}

glm::vec4 Material::getVector(int id) const {
    const glm::vec4* value = find(vectorIds_, id);
    return value != nullptr ? *value : glm::vec4(0.0f);
}

// An unset scale is 1, not the 0 of the other getters; the lookup by name must keep the same
// default.
glm::vec2 Material::getTextureScale(int id) const {
    const glm::vec2* value = find(textureScaleIds_, id);
    return value != nullptr ? *value : glm::vec2(1.0f);
}

std::shared_ptr<const ImageData> Material::texturePicture() const {
    if (texture.empty()) {
        return nullptr;
    }
    // Read before load(): if the cache is cleared in between, the older number is stored and the
    // next call looks the picture up again.
    const std::uint64_t generation = ImageData::cacheGeneration();
    // `texture` is a public field that can change without notice, hence the path comparison.
    // pictureKnown_ is separate from the pointer so that a null result also counts as an answer
    // and is not requested on each call.
    if (!pictureKnown_ || generation != pictureGeneration_ || texture != picturePath_) {
        picture_ = ImageData::load(texture);
        picturePath_ = texture;
        pictureGeneration_ = generation;
        pictureKnown_ = true;
    }
    return picture_;
}

float Material::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

glm::vec4 Material::getVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

glm::vec2 Material::getTextureScale(const std::string& name) const {
    auto it = textureScales_.find(name);
    return it == textureScales_.end() ? glm::vec2(1.0f) : it->second;
}

}  // namespace glintmoor
