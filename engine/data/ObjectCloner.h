#pragma once

namespace glintmoor {

class ComponentRegistry;
class GameObject;
class Transform;

// Deep copies of live objects, as content would have built them: the same names, tags, layers,
// active flags, local poses and children, and for every component of a registered type a new
// component of that type with the original's enabled flag and field values. Fields that point
// inside the copied hierarchy point at the copies. Only registered fields travel: state a
// component keeps outside its fields starts from its defaults, and components of unregistered
// types are left out with a logged error.
class ObjectCloner {
public:
    // The copy of `original` under `parent` (null: a root of the active scene) with the same
    // local pose. As for content, the copy's creation hooks run once the whole copy is built
    // (when the caller holds an Engine::ConstructionScope, once that closes).
    static GameObject* clone(const GameObject& original, Transform* parent,
                             const ComponentRegistry& registry);
    // The same with the process-wide registry (an overload rather than a default argument, so
    // that this header needs no more than the registry's name).
    static GameObject* clone(const GameObject& original, Transform* parent);
};

}  // namespace glintmoor
