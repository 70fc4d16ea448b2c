#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PointerEvent.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/ReferenceMap.h"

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
        // Gives `to` the value `from` holds (both of this field's type), with references into
        // a copied hierarchy redirected by `map`: how live objects are cloned.
        std::function<void(const Component& from, Component& to, const ReferenceMap& map)> copy;
    };

    struct Type {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        // True when a component is of this type or a type derived from it.
        std::function<bool(const Component&)> isInstance;
        std::vector<Field> fields;
        // Operations content may bind to events (a button's click, a touch surface's press).
        std::map<std::string, std::function<void(Component&)>> methods;
        // Operations that take the touch an action list is invoked with.
        std::map<std::string, std::function<void(Component&, const PointerEvent&)>> touchMethods;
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
            f.copy = [member](const Component& from, Component& to, const ReferenceMap& map) {
                V& value = static_cast<C&>(to).*member;
                value = static_cast<const C&>(from).*member;
                map.remap(value);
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

        // An operation without arguments that content may bind to an event by name.
        template <class Owner>
        Builder& method(const std::string& name, void (Owner::*function)()) {
            static_assert(std::is_base_of_v<Owner, C>, "the method must belong to the component");
            type_.methods[name] = [function](Component& c) { (static_cast<C&>(c).*function)(); };
            return *this;
        }
        // The same for an operation that takes the touch (a touch surface's events).
        template <class Owner>
        Builder& method(const std::string& name, void (Owner::*function)(const PointerEvent&)) {
            static_assert(std::is_base_of_v<Owner, C>, "the method must belong to the component");
            type_.touchMethods[name] = [function](Component& c, const PointerEvent& touch) {
                (static_cast<C&>(c).*function)(touch);
            };
            return *this;
        }

    private:
        Type& type_;
    };

    static ComponentRegistry& instance();

    // Registers C under `name`; C starts with the fields of Base, which must be registered
    // first: registering C before its base would silently lose the base's fields, so it is
    // recorded as an error (registrationErrors) that stops the game's start-up.
    template <class C, class Base = void>
    Builder<C> add(const std::string& name) {
        Type& type = types_[name];
        type.name = name;
        type.create = [] { return std::unique_ptr<Component>(Component::makeComponent<C>()); };
        type.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        type.fields.clear();
        type.methods.clear();
        type.touchMethods.clear();
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, C>, "Base must be a base class of C");
            if (const Type* base = find(baseName<Base>())) {
                type.fields = base->fields;
                type.methods = base->methods;
                type.touchMethods = base->touchMethods;
            } else {
                registrationErrors_.push_back(
                    "component type \"" + name + "\" is registered before its base class (" +
                    typeid(Base).name() + "), whose fields it would not have");
            }
        }
        baseNames()[typeid(C).name()] = name;
        return Builder<C>(type);
    }

    const Type* find(const std::string& name) const;
    // Registrations that went wrong, in order; empty when every type found its base.
    const std::vector<std::string>& registrationErrors() const { return registrationErrors_; }
    std::vector<std::string> typeNames() const;
    // The name a C++ component class was registered under, or "" when it never was.
    static std::string nameOf(const std::type_info& type);

private:
    template <class B>
    static std::string baseName() {
        return nameOf(typeid(B));
    }
    static std::map<std::string, std::string>& baseNames();
    std::map<std::string, Type> types_;
    std::vector<std::string> registrationErrors_;
};

}  // namespace glintmoor
