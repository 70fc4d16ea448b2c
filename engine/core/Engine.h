#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/FrameHook.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TimerService.h"

namespace glintmoor {

class Component;
class GameObject;
class Transform;

// The runtime: owns every game object, the timers, the routines and the scenes, and runs the
// frame. One engine exists at a time (the program's, or a test's); Engine::current() reaches it.
class Engine {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A long hitch (a debugger stop, a phone call) is not replayed as one huge step.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    // The phases of the frame that engine systems hook into. FrameEnd runs once the frame's work
    // is done (inFrame() is false again), after rendering.
    enum class Hook { Input, Update, PhysicsStep, Render, FrameEnd };
    // Where an engine system's hook runs: its phase, its place among that phase's hooks (lower
    // first, whichever system was created first, so a frame never depends on which level happened
    // to be loaded before; the comment above tick lists the places in use and why), and its name
    // for tools and tests. Each system says its own place where it registers.
    struct HookPlace {
        Hook phase;
        int order;
        const char* name;
    };
    using HookFunction = std::function<void(float delta)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    void tick(float realDelta);
    void runFrames(int frames, float realDelta = 1.0f / 60.0f);

    TimerService& timers() { return timers_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }

    // The engine's service of type T, created on first use with T's default constructor.
    template <class T>
    T& service() {
        for (auto& [type, instance] : services_) {
            if (type == std::type_index(typeid(T))) {
                return static_cast<T&>(*instance);
            }
        }
        auto created = std::make_unique<T>();
        T& ref = *created;
        services_.emplace_back(std::type_index(typeid(T)), std::move(created));
        return ref;
    }
    template <class T>
    T* findService() const {
        for (const auto& [type, instance] : services_) {
            if (type == std::type_index(typeid(T))) {
                return static_cast<T*>(instance.get());
            }
        }
        return nullptr;
    }

    // Several hooks at one place run in the order they were added.
    std::size_t addHook(HookPlace place, HookFunction function);
    void removeHook(std::size_t id);
    // The names of the hooks a phase runs, in the order it runs them.
    std::vector<std::string> hookNames(Hook phase) const;

    // How many components the per-frame list of `hook` holds (destroyed ones until the frame ends).
    std::size_t frameListSize(FrameHook hook) const;

    float time() const { return time_; }
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float realtimeSinceStartup() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Inside tick, before its FrameEnd hooks: what happens now belongs to this frame.
    bool inFrame() const { return inFrame_; }
    // The engine is being destroyed: its services are going, and none may be made.
    bool stopping() const { return stopping_; }

    // While a scope is open, new components wait for their creation hook until the outermost
    // scope closes, so that content builds whole objects (all siblings, all fields) first.
    class ConstructionScope {
    public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
    };

    // Every live object, in creation order (null slots are skipped).
    template <class F>
    void forEachObject(F&& f) const {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i]) {
                f(*objects_[i]);
            }
        }
    }
    template <class F>
    void forEachComponent(F&& f) const {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (components_[i] != nullptr) {
                f(*components_[i]);
            }
        }
    }
    std::size_t objectCount() const;

    // Internal plumbing for GameObject, Component and Object.
    GameObject* createObject(std::string name, Transform* parent);
    void registerComponent(Component& component);
    void activateComponent(Component& component);
    // Something switched on or off, woke, or moved to another parent: a component waiting to
    // start may be able to now.
    static void noteActivationChange();
    void requestDestroy(Object& object);
    void destroyNow(Object& object);
    void destroyScene(Scene& scene);

private:
    void runStarts();
    void flushDestroyed();
    void compact();
    void teardownObject(GameObject& object);
    void teardownComponent(Component& component, bool removeFromOwner);
    void runHooks(Hook hook, float delta);
    void runPass(FrameHook hook, void (Component::*function)());

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pendingStart_;
    // The first pendingStart_ entries were found unable to start, and nothing has switched on
    // since: they are not looked at again until something does.
    std::size_t startsScanned_ = 0;
    bool activationChanged_ = true;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Object>> pendingDestroy_;
    int constructionDepth_ = 0;
    bool needsCompaction_ = false;

    TimerService timers_;
    RoutineScheduler routines_;
    SceneManager scenes_;

    struct HookEntry {
        std::size_t id;
        HookPlace place;
        HookFunction function;
    };
    // Kept sorted by phase, then order.
    std::vector<HookEntry> hooks_;
    // One list per per-frame hook: the components whose class overrides it, in creation order.
    // Teardown leaves a null that compaction sweeps at the end of the frame, as in components_.
    std::array<std::vector<Component*>, kFrameHookCount> frameLists_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    std::size_t nextHookId_ = 1;

    float time_ = 0.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float realtime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedAccumulator_ = 0.0f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    bool stopping_ = false;
};

}  // namespace glintmoor
