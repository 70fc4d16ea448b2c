/*
 * Ties a list of components to a place in the transform tree and offers typed lookups over both.
 * Components are owned by the list and kept in the order they were added; lookups scan it with
 * dynamic_cast, so T may also be a base class. They pass over components being destroyed and hand
 * out non-owning pointers. Searches in children go down through the transform's children, searches
 * in parents climb through parent(), and both rest on the lookup within one object.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace glintmoor {

class Scene;

// A named thing in a scene: a transform, a tag, a layer, an active flag and its components.
// Created through GameObject::create (or by instantiating content); owned by the engine.
class GameObject : public Object {
public:
    // A new active object in the active scene, under `parent` when given.
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // False as soon as one object on the way to the root is switched off. It climbs on each call,
    // so the cost grows with depth.
    bool activeInHierarchy() const;
    void setActive(bool active);

    Scene* scene() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = Component::makeComponent<T>(std::forward<Args>(args)...);
        // Taken before ownership moves to the list, so the caller gets a T* rather than a
        // Component*.
        T* raw = component.get();
        addComponent(std::move(component));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        // With several matches, the one added first is returned.
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->isDestroying()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->isDestroying()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first, this object first; inactive objects only with `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy()) {
            if (T* t = getComponent<T>()) {
                return t;
            }
        }
        // Below an inactive object the walk goes on but finds nothing without `includeInactive`,
        // since its descendants are inactive too.
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        // Starts at this object and, unlike the searches in children, ignores the active state: an
        // inactive ancestor still answers.
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().getComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    // May include components already being destroyed, which the typed lookups leave out.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name, or by a "/"-separated path from a root object.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    explicit GameObject(std::string name);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // An inactive object makes its whole subtree inactive, so the branch can be cut here.
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (T* t : getComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* child : transform_.children()) {
            child->gameObject().collectInChildren<T>(out, includeInactive);
        }
    }
    // Takes the active state and scene from before the move, since neither can be worked out once
    // the parent has changed.
    void onParentChanged(bool wasActive, Scene* oldScene);
    void propagateActive(bool wasActive);

    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // This object's own switch; an ancestor that is off still makes it inactive.
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;  // meaningful on root objects; children answer with their root's
    // Declared after transform_ and tag_, so it is destroyed before them and component destructors
    // run while both still exist.
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t engineIndex_ = 0;
};

}  // namespace glintmoor
