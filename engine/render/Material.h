#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace glintmoor {

class ImageData;

// How a surface is drawn: a shader name, a main colour and texture, and the named parameters the
// shader reads. Materials loaded from content are shared by every renderer that names them; a
// renderer that changes its material for itself alone works on an instance() of it.
//
// Content, "<path>.json" under the content folder:
//   {"shader": "Unlit", "color": "#RRGGBB[AA]" or [r, g, b(, a)], "texture": "Textures/floor",
//    "floats": {"_Dissolve": 0}, "vectors": {"_StartPoint": [0, 0, 0, 0]},
//    "textureScales": {"_MainTex": [1, 1]}}
// Every key is optional.
//
// The shaders the renderer knows: "Standard" (lit; the default), "Unlit", "Additive" (adds its
// light, writes no depth), "BeamLine" (a line beam: energy tiled by the "_MainTex" scale over the
// whole line, grain by "_Noise", flowing at "_Speed" tiles a second, 1.5 when unset) and
// "BeamParticles" (the particle beam: cut to "_StartPoint" .. "_EndPoint" and "_Distance", its
// width 0.3 x "_Scale", dissolving with "_Dissolve" 0 .. 1). A colour alpha below 1 blends; the
// texture tiles by "_MainTex" on meshes and lines, and scrolls by "_Speed" on lines.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    // The shared material at `path` ("Bg/bg1/floor"), loaded once; null, logged, when it is
    // missing or malformed.
    static std::shared_ptr<Material> load(const std::string& path);
    // Reads a material record; null with `error` set when a value has the wrong shape.
    static std::shared_ptr<Material> fromJson(const nlohmann::json& doc, std::string name,
                                              std::string& error);
    // Forgets loaded materials (tools and tests that rewrite content).
    static void clearCache();
    // Every material loaded from content so far (the renderer warms their drawing up).
    static std::vector<std::shared_ptr<const Material>> loaded();

    // A private copy with every value of this one, named "<name> (Instance)".
    std::shared_ptr<Material> instance() const;

    const std::string& name() const { return name_; }

    std::string shader = "Standard";
    Color color;
    std::string texture;  // resource path of the main texture; empty for none

    // A parameter's name as a small number, the same in every material: the renderer reads
    // values by number at each draw rather than by name. Every getter below takes either.
    static int propertyId(std::string_view name);

    void setFloat(const std::string& name, float value);
    // 0 when the parameter was never set, as shaders read an unset uniform.
    float getFloat(const std::string& name) const;
    float getFloat(int id) const;
    bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    bool hasFloat(int id) const { return find(floatIds_, id) != nullptr; }

    void setVector(const std::string& name, const glm::vec4& value);
    glm::vec4 getVector(const std::string& name) const;
    glm::vec4 getVector(int id) const;
    bool hasVector(const std::string& name) const { return vectors_.count(name) != 0; }

    // Tiling of a named texture slot ("_MainTex", "_Noise"); (1, 1) when never set.
    void setTextureScale(const std::string& name, const glm::vec2& scale);
    glm::vec2 getTextureScale(const std::string& name) const;
    glm::vec2 getTextureScale(int id) const;

    // The picture `texture` names (ImageData::load), looked up again only once `texture` holds
    // another path or the pictures were forgotten; null for none.
    std::shared_ptr<const ImageData> texturePicture() const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }
    const std::map<std::string, glm::vec2>& textureScales() const { return textureScales_; }

private:
    template <class T>
    using ById = std::vector<std::pair<int, T>>;
    template <class T>
    static const T* find(const ById<T>& values, int id) {
        for (const auto& [key, value] : values) {
            if (key == id) {
                return &value;
            }
        }
        return nullptr;
    }
    template <class T>
    static void put(ById<T>& values, const std::string& name, const T& value);
    template <class T>
    static ById<T> byId(const std::map<std::string, T>& named);

    std::string name_;
    // By name for content and tools, by number for drawing; the setters keep both.
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> vectors_;
    std::map<std::string, glm::vec2> textureScales_;
    ById<float> floatIds_;
    ById<glm::vec4> vectorIds_;
    ById<glm::vec2> textureScaleIds_;

    // What texturePicture() found last, and for which path and generation of the pictures.
    mutable bool pictureKnown_ = false;
    mutable std::string picturePath_;
    mutable std::uint64_t pictureGeneration_ = 0;
    mutable std::shared_ptr<const ImageData> picture_;
};

}  // namespace glintmoor
