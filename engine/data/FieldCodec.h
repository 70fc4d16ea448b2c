/*
 * Turns JSON values into writers that later store typed values in fields, so a bad value is
 * refused before a field is touched. The field's C++ type picks the codec at compile time. Its
 * plan() checks the value, asks the PlanContext about objects or resources where needed, and
 * captures the converted result in a FieldWriter. Running that writer with a BuildContext does the
 * store, and references look up their object only then. List codecs delegate to the codec of their
 * element. A failing plan() returns nullopt with a message in `error`, which an outer codec may
 * extend.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/EnumTable.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

// What a field reader may ask while content is read: references are checked once the whole
// scene or template is known, resources at once.
class PlanContext {
public:
    virtual ~PlanContext() = default;
    // Returns nothing, so a plan() that calls this still succeeds when the object turns out to be
    // missing; the implementation has to report that itself.
    virtual void requireObject(const std::string& path) = 0;
    // The object at `path` must carry a component for which `isA` holds; `type` names the
    // component type in messages.
    virtual void requireComponent(const std::string& path, const std::type_info& type,
                                  std::function<bool(const Component&)> isA) = 0;
    virtual bool resourceExists(const std::string& path) const = 0;
};

// What a field writer may ask while objects are built: the object a path names.
class BuildContext {
public:
    virtual ~BuildContext() = default;
    // Called by reference writers while they run, not during plan(). The component writer allows
    // for a null result.
    virtual GameObject* findObject(const std::string& path) const = 0;
};

// The codecs here capture all they need by value, so a writer does not depend on the JSON document
// staying alive and can be run more than once.
template <class T>
using FieldWriter = std::function<void(T&, const BuildContext&)>;

// How one field type is read from content: typeName() for messages and listings, and plan(),
// which checks a JSON value and returns the writer that stores it (nullopt with `error` set).
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {

// For values fully known at plan time: the writer holds its own copy and ignores the build
// context.
template <class T>
std::optional<FieldWriter<T>> constant(T value) {
    return FieldWriter<T>([value](T& out, const BuildContext&) { out = value; });
}

// Names only the kind of the value, for messages about a wrong type.
inline std::string describe(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        // Signed, unsigned and floating-point numbers have separate tags in nlohmann::json and all
        // land here.
        default:
            return "a number";
    }
}

// A JSON number as a float; false for one a float cannot hold (converting it would be
// undefined, and an infinite position or size breaks physics and rendering alike).
inline bool toFloat(const nlohmann::json& v, float& out) {
    // Going through double keeps the true size visible for the check: 1e39 is a finite double but
    // exceeds the float maximum of about 3.4e38, so it is refused before the cast. `out` is left
    // untouched on failure.
    double d = v.get<double>();
    if (!std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// The length must match exactly; missing items are not filled in and extra ones are not ignored. A
// failure part way leaves the earlier items already written to `out`, so callers must drop the
// array when this returns false.
template <int N>
bool readFloats(const nlohmann::json& v, float (&out)[N], std::string& error) {
    if (!v.is_array() || v.size() != N) {
        error = "expected an array of " + std::to_string(N) + " numbers, got " + describe(v);
        return false;
    }
    for (int i = 0; i < N; ++i) {
        // Must come before toFloat, whose get<double>() throws on a value that is not a number.
        // Indices in messages count from zero: [1, "a", 3] gives "item 1 is not a number".
        if (!v[static_cast<std::size_t>(i)].is_number()) {
            error = "item " + std::to_string(i) + " is not a number";
            return false;
        }
        if (!toFloat(v[static_cast<std::size_t>(i)], out[i])) {
            error = "item " + std::to_string(i) + " " +
                    JsonReader::describe(v[static_cast<std::size_t>(i)]) +
                    " is beyond the range of a float";
            return false;
        }
    }
    return true;
}

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

// `Target` exists only in the matching case, so test `value` before naming it.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

}  // namespace detail

// Strict on purpose of type: 0, 1 and "true" are refused, only JSON true and false pass.
template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static std::optional<FieldWriter<bool>> plan(const nlohmann::json& v, PlanContext&,
                                                 std::string& error) {
        if (!v.is_boolean()) {
            error = "expected a boolean, got " + detail::describe(v);
            return std::nullopt;
        }
        return detail::constant(v.get<bool>());
    }
};

// bool counts as integral in C++, so it is excluded here and keeps its own codec above.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string typeName() { return "int"; }
    static std::optional<FieldWriter<T>> plan(const nlohmann::json& v, PlanContext&,
                                              std::string& error) {
        // A number written with a fraction, such as 1.0, is parsed as floating point and refused,
        // even though its value is whole.
        if (!v.is_number_integer()) {
            error = "expected an integer, got " + detail::describe(v);
            return std::nullopt;
        }
        // Checks the range before get<T>() narrows the number unchecked. Unsigned values are read
        // as such because those above the int64 maximum would not survive a signed read.
        // std::in_range compares true values, so for std::uint8_t 200 passes, 300 fails, and -1
        // fails instead of wrapping to a large number.
        bool inRange = v.is_number_unsigned() ? std::in_range<T>(v.get<std::uint64_t>())
                                              : std::in_range<T>(v.get<std::int64_t>());
        if (!inRange) {
            error = "integer " + JsonReader::describe(v) + " is out of range";
            return std::nullopt;
        }
        return detail::constant(v.get<T>());
    }
};

// Whole numbers are accepted too. A double field also passes through float, so it gets float
// precision and float's range limit.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string typeName() { return "float"; }
    static std::optional<FieldWriter<T>> plan(const nlohmann::json& v, PlanContext&,
                                              std::string& error) {
        if (!v.is_number()) {
            error = "expected a number, got " + detail::describe(v);
            return std::nullopt;
        }
        float f = 0.0f;
        if (!detail::toFloat(v, f)) {
            error = "number " + JsonReader::describe(v) + " is beyond the range of a float";
            return std::nullopt;
        }
        return detail::constant(static_cast<T>(f));
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static std::optional<FieldWriter<std::string>> plan(const nlohmann::json& v, PlanContext&,
                                                        std::string& error) {
        if (!v.is_string()) {
            error = "expected a string, got " + detail::describe(v);
            return std::nullopt;
        }
        return detail::constant(v.get<std::string>());
    }
};

template <>
struct FieldCodec<glm::vec2> {
    static std::string typeName() { return "vec2"; }
    static std::optional<FieldWriter<glm::vec2>> plan(const nlohmann::json& v, PlanContext&,
                                                      std::string& error) {
        float f[2];
        // readFloats has already set `error`, so its message goes up unchanged.
        if (!detail::readFloats<2>(v, f, error)) {
            return std::nullopt;
        }
        return detail::constant(glm::vec2(f[0], f[1]));
    }
};

template <>
struct FieldCodec<glm::vec3> {
    static std::string typeName() { return "vec3"; }
    static std::optional<FieldWriter<glm::vec3>> plan(const nlohmann::json& v, PlanContext&,
                                                      std::string& error) {
        float f[3];
        if (!detail::readFloats<3>(v, f, error)) {
            return std::nullopt;
        }
        return detail::constant(glm::vec3(f[0], f[1], f[2]));
    }
};

template <>
struct FieldCodec<glm::vec4> {
    static std::string typeName() { return "vec4"; }
    static std::optional<FieldWriter<glm::vec4>> plan(const nlohmann::json& v, PlanContext&,
                                                      std::string& error) {
        float f[4];
        if (!detail::readFloats<4>(v, f, error)) {
            return std::nullopt;
        }
        return detail::constant(glm::vec4(f[0], f[1], f[2], f[3]));
    }
};

// Rotations are authored as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static std::string typeName() { return "rotation"; }
    static std::optional<FieldWriter<glm::quat>> plan(const nlohmann::json& v, PlanContext&,
                                                      std::string& error) {
        float f[3];
        if (!detail::readFloats<3>(v, f, error)) {
            return std::nullopt;
        }
        // Converted once at plan time, so the writer stores a finished quaternion. Content gives
        // three angles; an array of four quaternion components is refused for its length.
        return detail::constant(Transform::fromEulerDegrees(glm::vec3(f[0], f[1], f[2])));
    }
};

// Accepts a hex string, three floats, or four floats. Array channels are checked only for being
// numbers a float can hold, not for lying between 0 and 1.
template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "color"; }
    static std::optional<Color> parseHex(const std::string& s) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            return std::nullopt;
        }
        // Alpha starts at 255, so the six-digit form comes out opaque.
        unsigned channels[4] = {0, 0, 0, 255};
        // Each pass reads the two digits at i + 1 and i + 2, which steps over the '#'. Seven
        // characters give i = 0, 2, 4; nine add i = 6 for alpha.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned value = 0;
            for (std::size_t k = 1; k <= 2; ++k) {
                char c = s[i + k];
                // Makes room for the next digit: "80" becomes 8, then 8 * 16 + 0 = 128.
                value <<= 4;
                if (c >= '0' && c <= '9') {
                    value |= static_cast<unsigned>(c - '0');
                } else if (c >= 'a' && c <= 'f') {
                    value |= static_cast<unsigned>(c - 'a' + 10);
                } else if (c >= 'A' && c <= 'F') {
                    value |= static_cast<unsigned>(c - 'A' + 10);
                } else {
                    return std::nullopt;
                }
            }
            channels[i / 2] = value;
        }
        // "#FF8000" gives channels 255, 128, 0, 255 and so about 1.0, 0.502, 0.0, 1.0.
        return Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
                     channels[3] / 255.0f};
    }
    static std::optional<FieldWriter<Color>> plan(const nlohmann::json& v, PlanContext&,
                                                  std::string& error) {
        if (v.is_string()) {
            if (auto c = parseHex(v.get<std::string>())) {
                return detail::constant(*c);
            }
            error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" +
                    v.get<std::string>() + "\"";
            return std::nullopt;
        }
        // Three items need their own branch because readFloats<4> insists on exactly four.
        if (v.is_array() && v.size() == 3) {
            float f[3];
            if (!detail::readFloats<3>(v, f, error)) {
                return std::nullopt;
            }
            return detail::constant(Color{f[0], f[1], f[2], 1.0f});
        }
        float f[4];
        if (!detail::readFloats<4>(v, f, error)) {
            // Replaces the message from readFloats, since any other kind of value also ends up
            // here and the author needs to see the accepted forms.
            error = "expected a colour [r, g, b(, a)] or \"#RRGGBB\", got " + detail::describe(v);
            return std::nullopt;
        }
        return detail::constant(Color{f[0], f[1], f[2], f[3]});
    }
};

template <>
struct FieldCodec<ResourcePath> {
    static std::string typeName() { return "resource"; }
    static std::optional<FieldWriter<ResourcePath>> plan(const nlohmann::json& v, PlanContext& ctx,
                                                         std::string& error) {
        if (!v.is_string()) {
            error = "expected a resource path string, got " + detail::describe(v);
            return std::nullopt;
        }
        std::string path = v.get<std::string>();
        // An empty path passes without a lookup, so content can leave the field naming no
        // resource.
        if (!path.empty() && !ctx.resourceExists(path)) {
            error = "no resource \"" + path + "\"";
            return std::nullopt;
        }
        return detail::constant(ResourcePath{path});
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string typeName() { return "enum"; }
    static std::optional<FieldWriter<E>> plan(const nlohmann::json& v, PlanContext&,
                                              std::string& error) {
        if (!v.is_string()) {
            error = "expected an enumeration member name, got " + detail::describe(v);
            return std::nullopt;
        }
        // The match is exact, including case, and happens at plan time, so EnumTable<E>::define
        // must have run by then. While the table is empty, every name is refused.
        auto value = EnumTable<E>::fromName(v.get<std::string>());
        if (!value) {
            error = "\"" + v.get<std::string>() + "\" is not one of " + EnumTable<E>::memberList();
            return std::nullopt;
        }
        return detail::constant(*value);
    }
};

// A reference is the "/"-separated path of an object inside the same scene or template ("" or
// "." for a template's root). A component reference names the object that carries it.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string typeName() { return std::is_same_v<T, GameObject> ? "object" : "component"; }
    static std::optional<FieldWriter<Ref<T>>> plan(const nlohmann::json& v, PlanContext& ctx,
                                                   std::string& error) {
        // Null is an explicit assignment: its writer resets the reference rather than leaving the
        // field as it was.
        if (v.is_null()) {
            return FieldWriter<Ref<T>>([](Ref<T>& out, const BuildContext&) { out.reset(); });
        }
        if (!v.is_string()) {
            error = "expected an object path string or null, got " + detail::describe(v);
            return std::nullopt;
        }
        std::string path = v.get<std::string>();
        if constexpr (std::is_same_v<T, GameObject>) {
            ctx.requireObject(path);
        } else {
            // A virtual function cannot be a template, so the type test travels as a lambda that
            // still knows T. The dynamic_cast also accepts components derived from T.
            ctx.requireComponent(path, typeid(T), [](const Component& c) {
                return dynamic_cast<const T*>(&c) != nullptr;
            });
        }
        // Only the path is captured, because the target object is to be found when the writer
        // runs.
        return FieldWriter<Ref<T>>([path](Ref<T>& out, const BuildContext& build) {
            GameObject* target = build.findObject(path);
            if constexpr (std::is_same_v<T, GameObject>) {
                out = target;
            } else {
                // The guard avoids calling getComponent through a null pointer; the reference then
                // becomes null.
                out = target != nullptr ? target->getComponent<T>() : nullptr;
            }
        });
    }
};

// Works for any element type with a codec, nested lists included; the type name nests the same
// way, as in "list<vec3>".
template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string typeName() { return "list<" + FieldCodec<E>::typeName() + ">"; }
    static std::optional<FieldWriter<std::vector<E>>> plan(const nlohmann::json& v,
                                                           PlanContext& ctx, std::string& error) {
        if (!v.is_array()) {
            error = "expected an array, got " + detail::describe(v);
            return std::nullopt;
        }
        std::vector<FieldWriter<E>> items;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Items share the caller's context, so references inside a list are checked like
            // single ones. One bad item refuses the whole list.
            auto item = FieldCodec<E>::plan(v[i], ctx, error);
            if (!item) {
                // Each list level puts its index in front, so a fault in a nested list reads like
                // "[1] [2] expected an integer, got a string".
                error = "[" + std::to_string(i) + "] " + error;
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
        return FieldWriter<std::vector<E>>([items](std::vector<E>& out, const BuildContext& build) {
            // Replaces the old contents instead of appending, and sizes the list before out[i] is
            // used. Writing [5, 7] over three items leaves exactly two; an empty array clears the
            // field.
            out.assign(items.size(), E{});
            for (std::size_t i = 0; i < items.size(); ++i) {
                items[i](out[i], build);
            }
        });
    }
};

}  // namespace glintmoor
