#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/Scene.h"

namespace glintmoor {

class GameObject;

// Scene loads by name. A load replaces every object of the active scene but those marked to
// survive, then tells the scene-loaded listeners.
class SceneManager {
public:
    // Given a scene name, returns a function that builds the scene's objects, or an empty
    // function (after logging where and why) when the scene cannot be loaded.
    using ScenePreparer = std::function<std::function<void()>(const std::string& name)>;
    using SceneLoadedListener = std::function<void(const std::string& name)>;

    SceneManager();

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Loads at the end of the current frame; the last request of a frame wins.
    void loadScene(const std::string& name);
    // Loads now. Never call it from inside a component hook; use loadScene there.
    bool loadSceneNow(const std::string& name);
    bool hasPendingLoad() const { return !pending_.empty(); }
    // Scenes loaded so far; it moves on with each load (the renderer warms up for each).
    std::uint64_t loadCount() const { return loads_; }

    void setPreparer(ScenePreparer preparer) { preparer_ = std::move(preparer); }

    // Moves the object's root to the scene that survives loads.
    void dontDestroyOnLoad(GameObject& object);

    std::size_t addSceneLoadedListener(SceneLoadedListener listener);
    void removeSceneLoadedListener(std::size_t id);

private:
    friend class Engine;
    void performPendingLoad();

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    ScenePreparer preparer_;
    std::uint64_t loads_ = 0;
    ListenerList<const std::string&> listeners_;
};

}  // namespace glintmoor
