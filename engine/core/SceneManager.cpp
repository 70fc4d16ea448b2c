#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace glintmoor {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

void SceneManager::loadScene(const std::string& name) {
    pending_ = name;
}

void SceneManager::performPendingLoad() {
    std::string name;
    name.swap(pending_);
    loadSceneNow(name);
}

bool SceneManager::loadSceneNow(const std::string& name) {
    if (!preparer_) {
        Log::error("scene \"" + name + "\" requested before any scene loader was set");
        return false;
    }
    // Prepare first: a scene that fails to parse leaves the running one in place.
    std::function<void()> build = preparer_(name);
    if (!build) {
        Log::error("scene \"" + name + "\" could not be loaded; staying in \"" + active_->name() +
                   "\"");
        return false;
    }
    Engine& engine = Engine::current();
    // Destroy hooks may create objects in the dying scene; sweep until it is empty.
    for (int pass = 0; pass < 4 && !active_->rootObjects().empty(); ++pass) {
        engine.destroyScene(*active_);
    }
    // The old scene's objects are gone; its Scene record must outlive nothing but them.
    active_ = std::make_unique<Scene>(name);
    {
        Engine::ConstructionScope scope;
        build();
    }
    ++loads_;
    listeners_.notify(name);
    return true;
}

void SceneManager::dontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    root.gameObject().scene_ = persistent_.get();
}

std::size_t SceneManager::addSceneLoadedListener(SceneLoadedListener listener) {
    return listeners_.add(std::move(listener));
}

void SceneManager::removeSceneLoadedListener(std::size_t id) {
    listeners_.remove(id);
}

}  // namespace glintmoor
