#pragma once

#include <glm/glm.hpp>
#include <type_traits>
#include <variant>

namespace glintmoor {

// What a clip can drive: a number, a vector or a flag. The enumeration follows the variant's
// order, so a value's type is its index.
enum class AnimValueType { Float, Vec2, Vec3, Vec4, Bool };
using AnimValue = std::variant<float, glm::vec2, glm::vec3, glm::vec4, bool>;

inline AnimValueType typeOf(const AnimValue& value) {
    return static_cast<AnimValueType>(value.index());
}

template <class V>
constexpr AnimValueType animValueTypeOf() {
    if constexpr (std::is_same_v<V, float>) {
        return AnimValueType::Float;
    } else if constexpr (std::is_same_v<V, glm::vec2>) {
        return AnimValueType::Vec2;
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return AnimValueType::Vec3;
    } else if constexpr (std::is_same_v<V, glm::vec4>) {
        return AnimValueType::Vec4;
    } else {
        static_assert(std::is_same_v<V, bool>, "animated values are float, vec2/3/4 or bool");
        return AnimValueType::Bool;
    }
}

// Linear between numbers and vectors; a flag has no in-between and takes b from halfway on.
inline AnimValue blend(const AnimValue& a, const AnimValue& b, float t) {
    return std::visit(
        [&](const auto& from) -> AnimValue {
            using V = std::decay_t<decltype(from)>;
            const V& to = std::get<V>(b);
            if constexpr (std::is_same_v<V, bool>) {
                return t >= 0.5f ? to : from;
            } else {
                return from + (to - from) * t;
            }
        },
        a);
}

}  // namespace glintmoor
