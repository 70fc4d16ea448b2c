/*
 * Turns the JSON form of an action list into bindings in two phases. plan() checks the entries and
 * looks up component types and methods by name, before any object is needed, and gives up at the
 * first bad entry. The writer it returns runs during a build, finds the objects by path and fills
 * the list; a target missing by then costs only its own binding.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/data/ActionList.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldCodec.h"

namespace glintmoor {

// An action list field in content, kept apart from ActionList itself so that the classes with
// such a field do not make every source that sees them parse the JSON library.
template <>
struct FieldCodec<ActionList> {
    static std::string typeName() { return "actions"; }
    static std::optional<FieldWriter<ActionList>> plan(const nlohmann::json& v, PlanContext& ctx,
                                                       std::string& error) {
        if (!v.is_array()) {
            error = "expected an array of {\"object\", \"component\", \"method\"}";
            return std::nullopt;
        }
        // One checked entry. The type pointer is kept for the writer, so the registry entry must
        // still exist when a build runs; the callables are copies.
        struct Planned {
            std::string path;
            const ComponentRegistry::Type* type;
            std::function<void(Component&)> call;
            std::function<void(Component&, const PointerEvent&)> touch;
        };
        std::vector<Planned> planned;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const nlohmann::json& item = v[i];
            std::string where = "[" + std::to_string(i) + "] ";
            // The order matters: contains() has to pass before a key is read, because operator[]
            // on a const JSON object requires the key to exist.
            if (!item.is_object() || !item.contains("object") || !item["object"].is_string() ||
                !item.contains("component") || !item["component"].is_string() ||
                !item.contains("method") || !item["method"].is_string()) {
                error = where + "expected {\"object\", \"component\", \"method\"} strings";
                return std::nullopt;
            }
            const auto* type =
                ComponentRegistry::instance().find(item["component"].get<std::string>());
            if (type == nullptr) {
                error = where + "unknown component type " + JsonReader::describe(item["component"]);
                return std::nullopt;
            }
            const std::string name = item["method"].get<std::string>();
            auto method = type->methods.find(name);
            auto touchMethod = type->touchMethods.find(name);
            if (method == type->methods.end() && touchMethod == type->touchMethods.end()) {
                error = where + type->name + " has no bindable method " +
                        JsonReader::describe(item["method"]);
                return std::nullopt;
            }
            ctx.requireObject(item["object"].get<std::string>());
            // When a name is registered both with and without a touch argument, the one without
            // wins, so exactly one of the two callables is set. ActionList calls the touch one if
            // it is set, otherwise the plain one.
            if (method != type->methods.end()) {
                planned.push_back({item["object"].get<std::string>(), type, method->second, {}});
            } else {
                planned.push_back(
                    {item["object"].get<std::string>(), type, {}, touchMethod->second});
            }
        }
        // Captures the plan by value because the writer outlives this call and may be run for more
        // than one build.
        return FieldWriter<ActionList>([planned](ActionList& out, const BuildContext& build) {
            // Starts from an empty list, so bindings and listeners already in the field are
            // dropped rather than added to.
            out = ActionList();
            for (const auto& p : planned) {
                GameObject* object = build.findObject(p.path);
                Component* target = nullptr;
                if (object != nullptr) {
                    for (const auto& c : object->components()) {
                        // Accepts derived types too, and the first match in component order is
                        // taken: with two Dialogs on an object, only the first is bound.
                        if (p.type->isInstance(*c)) {
                            target = c.get();
                            break;
                        }
                    }
                }
                if (target == nullptr) {
                    Log::error("content: \"" + p.path + "\" has no " + p.type->name +
                               " to bind an action to");
                    continue;
                }
                out.addBinding({target, p.call, p.touch});
            }
        });
    }
};

}  // namespace glintmoor
