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
    // Given a scene name, returns a step of its preparation done ahead of the load: each call
    // does a piece (all that is left when `finish` is set) and answers whether it is done.
    using AheadStep = std::function<bool(bool finish)>;
    using AheadPlanner = std::function<AheadStep(const std::string& name)>;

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
    void setAheadPlanner(AheadPlanner planner) { aheadPlanner_ = std::move(planner); }

    // A scene that will load in a few frames (behind a closing cover) is prepared a piece a
    // frame meanwhile, on the frames that load nothing, so its load frame only builds it. Only a
    // cache is filled: what a load does and prints is the same whether or not it was planned.
    void planAhead(const std::string& name);
    bool hasAheadWork() const { return static_cast<bool>(ahead_); }

    // Moves the object's root to the scene that survives loads.
    void dontDestroyOnLoad(GameObject& object);

    std::size_t addSceneLoadedListener(SceneLoadedListener listener);
    void removeSceneLoadedListener(std::size_t id);

private:
    friend class Engine;
    void performPendingLoad();
    void stepAhead();

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    ScenePreparer preparer_;
    AheadPlanner aheadPlanner_;
    AheadStep ahead_;
    std::string aheadName_;
    std::uint64_t aheadFrom_ = 0;
    bool aheadDone_ = false;
    std::uint64_t loads_ = 0;
    ListenerList<const std::string&> listeners_;
};

}  // namespace glintmoor
