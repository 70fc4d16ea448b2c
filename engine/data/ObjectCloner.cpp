/*
 * Deep-copies a live object hierarchy in two passes. The first walks the tree depth first,
 * creating each object and its registered components and recording which copy stands for which
 * original. The second fills in the registered fields and uses that record to redirect references,
 * so it has to come after the whole tree exists. One construction scope spans both passes.
 */
#include "engine/data/ObjectCloner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {
namespace {

// The type is the component's dynamic one. The demangler returns a buffer from malloc, so the
// pointer frees it with std::free; if demangling fails, the mangled name is used instead.
std::string readableTypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// Climbs from the object to its root, putting each ancestor's name in front, so a Knob inside Door
// inside House gives "House/Door/Knob".
std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

class CopyMap : public ReferenceMap {
public:
    Object* find(Object* original) const override {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> copies;
};

class Cloner {
public:
    explicit Cloner(const ComponentRegistry& registry) {
        // Types are indexed by the exact dynamic type of their prototype. A component whose class
        // merely derives from a registered one therefore finds no entry, and when two names share
        // a C++ class the first one listed is kept.
        for (const std::string& name : registry.typeNames()) {
            const ComponentRegistry::Type* type = registry.find(name);
            const Component& prototype = type->prototype();
            types_.emplace(std::type_index(typeid(prototype)), type);
        }
    }

    GameObject* copyObject(const GameObject& original, Transform* parent) {
        GameObject* copy = GameObject::create(original.name(), parent);
        copy->setTag(original.tag());
        copy->setLayer(original.layer());
        copy->setActive(original.activeSelf());
        Transform& t = copy->transform();
        t.setLocalPosition(original.transform().localPosition());
        t.setLocalRotation(original.transform().localRotation());
        t.setLocalScale(original.transform().localScale());
        map_.copies.emplace(&original, copy);
        for (const auto& component : original.components()) {
            // A component on its way out gets no copy and no map entry, so a reference to it keeps
            // pointing at the original.
            if (component->isDestroying()) {
                continue;
            }
            const Component& held = *component;
            auto it = types_.find(std::type_index(typeid(held)));
            if (it == types_.end()) {
                Log::error("clone: " + pathOf(original) + " carries a " +
                           readableTypeName(*component) +
                           ", which is not a registered component type; the copy goes without it");
                continue;
            }
            Component* added = copy->addComponent(it->second->create());
            added->setEnabled(component->enabled());
            map_.copies.emplace(component.get(), added);
            // The fields wait here because they may refer to objects or components later in the
            // walk that have no copy yet.
            pending_.push_back({component.get(), added, it->second});
        }
        for (const Transform* child : original.transform().children()) {
            if (!child->gameObject().isDestroying()) {
                copyObject(child->gameObject(), &t);
            }
        }
        return copy;
    }

    // Fields go in once the whole copy exists, so references anywhere inside it resolve.
    void copyFields() {
        for (const Pending& p : pending_) {
            for (const ComponentRegistry::Field& field : p.type->fields) {
                // A field without a copy function is passed over, and the new component keeps the
                // value it was created with.
                if (field.copy) {
                    field.copy(*p.original, *p.copy, map_);
                }
            }
        }
    }

private:
    struct Pending {
        const Component* original;
        Component* copy;
        const ComponentRegistry::Type* type;
    };
    std::unordered_map<std::type_index, const ComponentRegistry::Type*> types_;
    std::vector<Pending> pending_;
    CopyMap map_;
};

}  // namespace

GameObject* ObjectCloner::clone(const GameObject& original, Transform* parent) {
    return clone(original, parent, ComponentRegistry::instance());
}

GameObject* ObjectCloner::clone(const GameObject& original, Transform* parent,
                                const ComponentRegistry& registry) {
    // Must be open before the first object is created and stay open past copyFields, or creation
    // hooks could run on components that still hold default field values.
    Engine::ConstructionScope scope;
    Cloner cloner(registry);
    GameObject* copy = cloner.copyObject(original, parent);
    cloner.copyFields();
    return copy;
}

}  // namespace glintmoor
