#pragma once

#include <memory>

#include "engine/data/FieldCodec.h"
#include "engine/render/Material.h"

namespace glintmoor {

// A material field names the shared material by its resource path ("Bg/bg1/floor"), or null.
// The material is loaded while content is read, so a missing one is an error of the file.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static std::string typeName() { return "material"; }
    static std::optional<FieldWriter<std::shared_ptr<Material>>> plan(const nlohmann::json& v,
                                                                      PlanContext&,
                                                                      std::string& error) {
        if (v.is_null()) {
            return detail::constant(std::shared_ptr<Material>());
        }
        if (!v.is_string()) {
            error = "expected a material path string or null, got " + detail::describe(v);
            return std::nullopt;
        }
        std::shared_ptr<Material> material = Material::load(v.get<std::string>());
        if (!material) {
            error = "no usable material \"" + v.get<std::string>() + "\"";
            return std::nullopt;
        }
        return detail::constant(std::move(material));
    }
};

}  // namespace glintmoor
