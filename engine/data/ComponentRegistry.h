#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace glintmoor {

// The component types content can name, each with the fields content can set. A type registers
// itself once, explicitly:
//
//   static void registerType(ComponentRegistry& registry) {
//       registry.add<Door>("Door").field("openDelay", &Door::openDelay);
//   }
//
// A field's default is whatever the component's constructor leaves in it, so constructors only
// set defaults: no hooks, no engine calls.
class ComponentRegistry {
public:
    using ComponentWriter = std::function<void(Component&, const BuildContext&)>;

    struct Field {
        std::string name;
        std::string typeName;
        // Checks a JSON value; returns the writer that stores it, or nullopt with `error` set.
        std::function<std::optional<ComponentWriter>(const nlohmann::json&, PlanContext&,
                                                     std::string& error)>
            plan;
    };

    struct Type {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::vector<Field> fields;
        // A default instance (never attached), for defaults and "is a" checks.
        const Component& prototype() const;
        const Field* findField(const std::string& fieldName) const;

    private:
        mutable std::unique_ptr<Component> prototype_;
    };

    template <class C>
    class Builder {
    public:
        explicit Builder(Type& type) : type_(type) {}
        template <class Owner, class V>
        Builder& field(const std::string& name, V Owner::*member) {
            static_assert(std::is_base_of_v<Owner, C>, "the field must belong to the component");
            Field f;
            f.name = name;
            f.typeName = FieldCodec<V>::typeName();
            f.plan = [member](const nlohmann::json& value, PlanContext& ctx,
                              std::string& error) -> std::optional<ComponentWriter> {
                auto writer = FieldCodec<V>::plan(value, ctx, error);
                if (!writer) {
                    return std::nullopt;
                }
                return ComponentWriter(
                    [member, w = std::move(*writer)](Component& c, const BuildContext& build) {
                        w(static_cast<C&>(c).*member, build);
                    });
            };
            for (auto& existing : type_.fields) {
                if (existing.name == name) {
                    existing = std::move(f);
                    return *this;
                }
            }
            type_.fields.push_back(std::move(f));
            return *this;
        }

    private:
        Type& type_;
    };

    static ComponentRegistry& instance();

    // Registers C under `name`; with a registered Base, C starts with the base's fields.
    template <class C, class Base = void>
    Builder<C> add(const std::string& name) {
        Type& type = types_[name];
        type.name = name;
        type.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        type.fields.clear();
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, C>, "Base must be a base class of C");
            if (const Type* base = find(baseName<Base>())) {
                type.fields = base->fields;
            }
        }
        baseNames()[typeid(C).name()] = name;
        return Builder<C>(type);
    }

    const Type* find(const std::string& name) const;
    std::vector<std::string> typeNames() const;

private:
    template <class B>
    static std::string baseName() {
        auto it = baseNames().find(typeid(B).name());
        return it == baseNames().end() ? std::string() : it->second;
    }
    static std::map<std::string, std::string>& baseNames();
    std::map<std::string, Type> types_;
};

}  // namespace glintmoor
