/*
 * Builds game objects, keeps their active state and finds them by name, path or tag. An object's
 * effective state and its scene are not cached: both are worked out by walking up the transform
 * parents. When a switch or a new parent flips the effective state, propagateActive carries the
 * change down the subtree, running component hooks on the way. The lookups scan the current
 * engine's objects in creation order and pass over inactive ones and those being destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace glintmoor {

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
    return Engine::current().createObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (!t->gameObject().activeSelf_) {
            return false;
        }
    }
    return true;
}

// Only the root's scene_ is read, so the field of an object that has a parent has no effect here.
Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent() != nullptr) {
        t = t->parent();
    }
    return t->gameObject().scene_;
}

// The owner pointer and the list entry are set before registration, so the engine sees a component
// that is already attached. The object keeps ownership; the returned pointer is only borrowed.
Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Engine::current().registerComponent(*raw);
    if (isDestroying()) {
        Engine::current().requestDestroy(*raw);
    }
    return raw;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    // Read before the switch flips, to compare afterwards. Turning on a child under an inactive
    // parent gives false both times, so no hook runs.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    Engine::noteActivationChange();
    if (was != activeInHierarchy()) {
        propagateActive(was);
    }
}

// An object that has just become a root must carry the scene itself, since scene() now ends its
// walk here.
void GameObject::onParentChanged(bool wasActive, Scene* oldScene) {
    if (transform_.parent() == nullptr) {
        scene_ = oldScene;
    }
    if (!isDestroying() && wasActive != activeInHierarchy()) {
        propagateActive(wasActive);
    }
}

// Call only when the effective state really flipped: the new state is taken as the opposite of
// wasActive, not looked up.
void GameObject::propagateActive(bool wasActive) {
    Engine& engine = Engine::current();
    bool nowActive = !wasActive;
    // Components that hooks add during this pass were woken and enabled by their own addition.
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.isDestroying()) {
            continue;
        }
        if (nowActive) {
            if (!c.awoken_) {
                // Added while the object was inactive; inside a construction scope this only
                // queues it.
                engine.activateComponent(c);
            } else if (c.enabled_) {
                c.onEnable();
            }
        } else if (c.awoken_) {
            if (c.enabled_) {
                c.onDisable();
            }
            // Runs for disabled components too: their routines also stop when the object goes
            // inactive.
            engine.routines().stopAll(c);
        }
    }
    // A copy, because the hooks below may change the child list during the walk.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        // A child that is off by itself was inactive before and stays so.
        if (child->gameObject().activeSelf_) {
            child->gameObject().propagateActive(wasActive);
        }
    }
}

namespace {

bool matchesPath(const GameObject& g, std::string_view path) {
    // "A/B/C" names the object C whose parent chain ends in the root A.
    const Transform* t = &g.transform();
    // Compares from the leaf up: for "A/B" the object must be named B, then its parent A.
    // Ancestors above A are not checked here.
    while (!path.empty()) {
        std::size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (t == nullptr || t->gameObject().name() != last) {
            return false;
        }
        t = t->parent();
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    }
    return true;
}

}  // namespace

GameObject* GameObject::find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) {
        nameOrPath.remove_prefix(1);
    }
    Engine::current().forEachObject([&](GameObject& g) {
        if (found != nullptr || g.isDestroying() || !g.activeInHierarchy()) {
            return;
        }
        if (!isPath ? g.name() == nameOrPath : matchesPath(g, nameOrPath)) {
            if (rooted) {
                // Rooted paths must start at a root object.
                const Transform* t = &g.transform();
                // One step up per slash: "/A/B" has become "A/B", so one step leads from B to A,
                // which must have no parent. The match above already proved that these parents
                // exist.
                std::size_t depth =
                    static_cast<std::size_t>(std::count(nameOrPath.begin(), nameOrPath.end(), '/'));
                for (std::size_t i = 0; i < depth; ++i) {
                    t = t->parent();
                }
                if (t->parent() != nullptr) {
                    return;
                }
            }
            found = &g;
        }
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Engine::current().forEachObject([&](GameObject& g) {
        if (found == nullptr && !g.isDestroying() && g.tag_ == tag && g.activeInHierarchy()) {
            found = &g;
        }
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::current().forEachObject([&](GameObject& g) {
        if (!g.isDestroying() && g.tag_ == tag && g.activeInHierarchy()) {
            out.push_back(&g);
        }
    });
    return out;
}

}  // namespace glintmoor
