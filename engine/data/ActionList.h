#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonReader.h"

namespace glintmoor {

// An event that content binds to operations of components in the same scene or template (a
// button's click calling Dialog.Close), plus listeners added in code. Content writes it as
// [{"object": "Path/To/Object", "component": "Dialog", "method": "Close"}, ...].
class ActionList {
public:
    struct Binding {
        Ref<Component> target;
        std::function<void(Component&)> call;
    };

    std::size_t addListener(std::function<void()> listener) {
        std::size_t id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void removeListener(std::size_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    void addBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    std::size_t bindingCount() const { return bindings_.size(); }

    // Content bindings first, then code listeners, each on a copy so a call may change the list.
    void invoke() const {
        std::vector<Binding> bindings = bindings_;
        for (auto& b : bindings) {
            if (Component* c = b.target.get()) {
                b.call(*c);
            }
        }
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) {
            listener();
        }
    }

private:
    std::vector<Binding> bindings_;
    std::vector<std::pair<std::size_t, std::function<void()>>> listeners_;
    std::size_t nextId_ = 1;
};

template <>
struct FieldCodec<ActionList> {
    static std::string typeName() { return "actions"; }
    static std::optional<FieldWriter<ActionList>> plan(const nlohmann::json& v, PlanContext& ctx,
                                                       std::string& error) {
        if (!v.is_array()) {
            error = "expected an array of {\"object\", \"component\", \"method\"}";
            return std::nullopt;
        }
        struct Planned {
            std::string path;
            const ComponentRegistry::Type* type;
            std::function<void(Component&)> call;
        };
        std::vector<Planned> planned;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const nlohmann::json& item = v[i];
            std::string where = "[" + std::to_string(i) + "] ";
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
            auto method = type->methods.find(item["method"].get<std::string>());
            if (method == type->methods.end()) {
                error = where + type->name + " has no bindable method " +
                        JsonReader::describe(item["method"]);
                return std::nullopt;
            }
            ctx.requireObject(item["object"].get<std::string>());
            planned.push_back({item["object"].get<std::string>(), type, method->second});
        }
        return FieldWriter<ActionList>([planned](ActionList& out, const BuildContext& build) {
            out = ActionList();
            for (const auto& p : planned) {
                GameObject* object = build.findObject(p.path);
                Component* target = nullptr;
                if (object != nullptr) {
                    for (const auto& c : object->components()) {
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
                out.addBinding({target, p.call});
            }
        });
    }
};

}  // namespace glintmoor
