/*
 * Looks up registered component types, their fields and the names of C++ classes, and builds a
 * type's default instance on first request. A failed lookup gives null or an empty string, and the
 * caller decides whether that is an error.
 */
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

const Component& ComponentRegistry::Type::prototype() const {
    if (!prototype_) {
        prototype_ = create();
    }
    return *prototype_;
}

const ComponentRegistry::Field* ComponentRegistry::Type::findField(
    const std::string& fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

std::map<std::string, std::string>& ComponentRegistry::baseNames() {
    static std::map<std::string, std::string> names;
    return names;
}

std::string ComponentRegistry::nameOf(const std::type_info& type) {
    auto it = baseNames().find(type.name());
    return it == baseNames().end() ? std::string() : it->second;
}

const ComponentRegistry::Type* ComponentRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    // Elements of a map do not move, so callers may keep this pointer while other types are added.
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace glintmoor
