/*
 * Finds a scene's roots by filtering the current engine's objects on a null parent and this scene;
 * nothing is cached between calls.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace glintmoor {

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    Engine::current().forEachObject([&](GameObject& g) {
        if (g.transform().parent() == nullptr && g.scene() == this) {
            roots.push_back(&g);
        }
    });
    return roots;
}

}  // namespace glintmoor
