#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace glintmoor {

// Finds the one component of a kind that a scene is made to hold (its man, its door, its
// controller), as level objects look each other up instead of holding references.
class SceneQuery {
public:
    // The first live component of type T on an active object, in creation order; null when
    // there is none.
    template <class T>
    static T* findObjectOfType() {
        T* found = nullptr;
        Engine::current().forEachComponent([&found](Component& c) {
            if (found != nullptr || c.isDestroying() || !c.gameObject().activeInHierarchy()) {
                return;
            }
            if (auto* t = dynamic_cast<T*>(&c)) {
                found = t;
            }
        });
        return found;
    }
};

}  // namespace glintmoor
