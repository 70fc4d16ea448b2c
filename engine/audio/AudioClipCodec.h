#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/data/FieldCodec.h"

namespace glintmoor {

// An audio clip field names the clip by its resource path ("Audio/shootIce"), or null. The clip
// is loaded while content is read, so a missing one is an error of the file.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static std::string typeName() { return "audio clip"; }
    static std::optional<FieldWriter<std::shared_ptr<AudioClip>>> plan(const nlohmann::json& v,
                                                                       PlanContext&,
                                                                       std::string& error) {
        if (v.is_null()) {
            return detail::constant(std::shared_ptr<AudioClip>());
        }
        if (!v.is_string()) {
            error = "expected an audio clip path string or null, got " + detail::describe(v);
            return std::nullopt;
        }
        std::shared_ptr<AudioClip> clip = AudioClip::load(v.get<std::string>());
        if (!clip) {
            error = "no usable audio clip \"" + v.get<std::string>() + "\"";
            return std::nullopt;
        }
        return detail::constant(std::move(clip));
    }
};

}  // namespace glintmoor
