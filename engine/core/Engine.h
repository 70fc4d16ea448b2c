#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/FrameHook.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Ticks.h"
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
    static constexpr std::int64_t kFixedStepTicks = Ticks::kPerSecond / 50;
    // A long hitch (a debugger stop, a phone call) is not replayed as one huge step.
    static constexpr std::int64_t kMaxDeltaTicks = Ticks::kPerSecond / 3;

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

    // One frame after `realDelta` seconds of real time, taken as the nearest whole tick count.
    void tick(float realDelta);
    // One frame after `realTicks` ticks of real time: what drivers with a fixed frame call, so
    // that nothing is rounded at all.
    void tickFor(std::int64_t realTicks);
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

    // Seconds are derived from the tick counts each time, so they never drift from them.
    float time() const { return static_cast<float>(Ticks::toSeconds(timeTicks_)); }
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float realtimeSinceStartup() const { return static_cast<float>(Ticks::toSeconds(realTicks_)); }
    // Game time (following the time scale) and real time since the engine began, in ticks.
    std::int64_t timeTicks() const { return timeTicks_; }
    std::int64_t realtimeTicks() const { return realTicks_; }
    // Physics steps run since the engine began.
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    // How far game time has gone past the last physics step, as a share of a step, from 0 up to
    // (not including) 1: what drawing blends a body's last two step poses by.
    float fixedStepFraction() const {
        return static_cast<float>(static_cast<double>(fixedAccumulatorTicks_) /
                                  static_cast<double>(kFixedStepTicks));
    }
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
    // Every live component of class T (or a subclass), in creation order, as forEachComponent
    // would find them, from a list kept as components come and go: a system that looks for its
    // kind every frame does not test every other component. The list is made at the first call
    // for a T; from then on each new component is tested once, when it is added.
    template <class T, class F>
    void forEachComponentOf(F&& f) {
        const std::size_t kind = kindIndex<T>();
        prepareKindList(kind, &isKind<T>);
        // Indexed afresh each time: `f` may add components, or ask for another kind.
        for (std::size_t i = 0; i < kindLists_[kind].members.size(); ++i) {
            if (Component* c = kindLists_[kind].members[i]) {
                f(static_cast<T&>(*c));
            }
        }
    }
    std::size_t objectCount() const;

    // The run's random stream (Random draws from it while this engine runs): it starts where the
    // program's stood when the engine was made, so a seed given before still holds, and what
    // one engine draws never moves the next one's.
    std::mt19937& random() { return random_; }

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
    using KindTest = bool (*)(const Component&);
    template <class T>
    static bool isKind(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class T>
    static std::size_t kindIndex() {
        static const std::size_t index = newKindIndex();
        return index;
    }
    static std::size_t newKindIndex();
    void prepareKindList(std::size_t index, KindTest test);
    void addToKindLists(Component& component);

    std::mt19937 random_;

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

    static constexpr std::size_t kHookPhases = static_cast<std::size_t>(Hook::FrameEnd) + 1;
    // One list per phase, ranked by the places' order.
    std::array<ListenerList<float>, kHookPhases> hooks_;
    struct HookEntry {
        std::size_t id;
        Hook phase;
        std::size_t listenerId;  // in hooks_[phase]
        const char* name;
    };
    std::vector<HookEntry> hookEntries_;
    // One list per per-frame hook: the components whose class overrides it, in creation order.
    // Teardown leaves a null that compaction sweeps at the end of the frame, as in components_.
    std::array<std::vector<Component*>, kFrameHookCount> frameLists_;
    // The lists of forEachComponentOf, by kind index; a kind this engine was never asked about
    // has no test and an empty list. Teardown and compaction treat them as frameLists_.
    struct KindList {
        KindTest test = nullptr;
        std::vector<Component*> members;
    };
    std::vector<KindList> kindLists_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    std::size_t nextHookId_ = 1;

    std::int64_t timeTicks_ = 0;
    std::int64_t realTicks_ = 0;
    std::int64_t fixedAccumulatorTicks_ = 0;
    // The part of a tick that a time scale other than 0 or 1 left over, carried to the next frame
    // so slowed time loses nothing either.
    double scaledRemainder_ = 0.0;
    std::uint64_t fixedStepCount_ = 0;
    // The frame's steps in seconds, derived from its tick counts.
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    bool stopping_ = false;
};

}  // namespace glintmoor
